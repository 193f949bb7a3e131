#pragma once

#include <optional>
#include <string>

#include "engine/base/JsonValue.h"

namespace PawmarkServer {

// A store purchase payload: {"product_id", "transaction_id", "purchase_time", "signature"}, the
// signature being the store key's Ed25519 signature over the compact JSON of the first three members.
// Another store would be one more verifier of this shape.
class StoreReceipt {
public:
    std::string productId;
    std::string transactionId;

    // The receipt when payload verifies with the trusted store key; nothing when no key is trusted.
    static std::optional<StoreReceipt> Verify(const Engine::JsonValue& payload,
                                              const std::string& storePublicKey);
    // The text the store signs.
    static std::string SignedText(const Engine::JsonValue& payload);
};

}  // namespace PawmarkServer
