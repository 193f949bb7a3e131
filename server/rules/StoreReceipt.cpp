/*
 * Checks a purchase payload against the store's public key and keeps only the product and
 * transaction ids. Verify rebuilds the signed text from the payload itself, so a change to any of
 * the three signed members makes the signature fail.
 */
#include "server/rules/StoreReceipt.h"

#include "server/crypto/Signing.h"

namespace PawmarkServer {

std::string StoreReceipt::SignedText(const Engine::JsonValue& payload) {
    auto signedPart = Engine::JsonValue::MakeObject();
    signedPart.Set("product_id", payload["product_id"]);
    signedPart.Set("transaction_id", payload["transaction_id"]);
    // Copied with its JSON type intact: the text "5" and the number 5 serialize differently, and
    // only the form the store signed verifies.
    signedPart.Set("purchase_time", payload["purchase_time"]);
    return signedPart.ToJson();
}

std::optional<StoreReceipt> StoreReceipt::Verify(const Engine::JsonValue& payload,
                                                 const std::string& storePublicKey) {
    if (storePublicKey.empty() || !payload.IsObject()) return std::nullopt;
    const auto& productId = payload["product_id"];
    const auto& transactionId = payload["transaction_id"];
    const auto& signature = payload["signature"];
    if (!productId.IsString() || !transactionId.IsString() || !signature.IsString()) return std::nullopt;
    // The transaction id is what makes a receipt single-use, so an empty one is refused even if
    // signed.
    if (transactionId.AsString().empty()) return std::nullopt;
    if (!Signing::Verify(storePublicKey, SignedText(payload), signature.AsString())) return std::nullopt;
    return StoreReceipt{productId.AsString(), transactionId.AsString()};
}

}  // namespace PawmarkServer
