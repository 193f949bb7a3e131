#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonValue.h"

namespace Pawmark::Resource {

// Typed reading of one table value with the table defaults (0, 0.0, false, ""): a null pointer or a JSON
// null gives the default silently, a value of another JSON kind gives the default and a type-error line
// in the log.
class ContentValueReader {
public:
    static int32_t GetInt(const Engine::JsonValue* value);
    static float GetFloat(const Engine::JsonValue* value);
    static bool GetBool(const Engine::JsonValue* value);
    static std::string GetString(const Engine::JsonValue* value);
};

}  // namespace Pawmark::Resource
