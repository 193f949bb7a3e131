#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"

namespace PawmarkServer {

// The inner "data" object each operation must carry, checked when a request arrives and read again
// when its block is made.
class OperationShape {
public:
    // Whether data has the members (and member types) of the operation.
    static bool Matches(NetworkProtocolType operation, const Engine::JsonValue& data);

    // Typed members; nothing when absent or of another JSON type.
    static std::optional<int32_t> Int(const Engine::JsonValue& data, std::string_view name);
    static std::optional<uint64_t> UInt64(const Engine::JsonValue& data, std::string_view name);
    static std::optional<std::string> Text(const Engine::JsonValue& data, std::string_view name);

    // A user id: 4 to 10 ASCII letters or digits, as the client checks it at sign-up.
    static bool IsValidUserId(const std::string& userId);
};

}  // namespace PawmarkServer
