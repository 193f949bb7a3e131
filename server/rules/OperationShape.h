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

    // What makes signed data single-use: its "nonce" text and the seconds of its "time" text.
    struct SignedFreshness {
        std::string nonce;
        int64_t time = 0;
    };
    // Nothing when either member is missing or not of its form.
    static std::optional<SignedFreshness> Freshness(const Engine::JsonValue& data);
    // The operations whose signed data must be fresh: every ledger operation of an existing account
    // but the purchase, whose store receipt is single-use by its own transaction id.
    static bool NeedsFreshness(NetworkProtocolType operation);

    // A user id: 4 to 10 ASCII letters or digits, as the client checks it at sign-up.
    static bool IsValidUserId(const std::string& userId);
};

}  // namespace PawmarkServer
