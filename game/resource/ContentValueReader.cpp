/*
 * Four getters share one path: absence is tested first, then the kind is matched, and a mismatch
 * logs a line and falls back to the default.
 */
#include "game/resource/ContentValueReader.h"

#include "engine/base/Debug.h"

namespace Pawmark::Resource {

namespace {

// The pointer test must stay first, because IsNone is called through it.
bool IsAbsent(const Engine::JsonValue* value) { return value == nullptr || value->IsNone(); }

}  // namespace

int32_t ContentValueReader::GetInt(const Engine::JsonValue* value) {
    if (IsAbsent(value)) return 0;
    if (value->IsInt()) return value->AsInt();
    Engine::Debug::Log("JSON Type Error As Int");
    return 0;
}

float ContentValueReader::GetFloat(const Engine::JsonValue* value) {
    if (IsAbsent(value)) return 0.0f;
    // Integers count as floats too, so a coordinate written as 2 gives 2.0f and not a type error.
    if (value->IsInt()) return static_cast<float>(value->AsInt());
    if (value->IsDouble()) return static_cast<float>(value->AsDouble());
    Engine::Debug::Log("JSON Type Error As Float");
    return 0.0f;
}

bool ContentValueReader::GetBool(const Engine::JsonValue* value) {
    if (IsAbsent(value)) return false;
    if (value->IsBoolean()) return value->AsBool();
    Engine::Debug::Log("JSON Type Error As Bool");
    return false;
}

std::string ContentValueReader::GetString(const Engine::JsonValue* value) {
    if (IsAbsent(value)) return "";
    if (value->IsString()) return value->AsString();
    Engine::Debug::Log("JSON Type Error As String");
    return "";
}

}  // namespace Pawmark::Resource
