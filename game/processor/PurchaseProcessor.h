#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Purchase {
class InAppPurchaseService;
}

namespace Pawmark::Processor {

// Buys gems in the platform store: starts a purchase from the gem shop, sends the store's payload to
// the server for verification (a signed operation), and credits the gems when the heartbeat brings
// back the player's successful verification.
//
// Needs an InAppPurchaseService on its own object; it is found when the component starts.
class PurchaseProcessor : public RegisteredProcessor<PurchaseProcessor> {
public:
    // Starts the store purchase of a gem-shop row.
    void BuyGem(int32_t index);
    // The store's callbacks.
    void OnPurchaseSuccess(const std::string& payload);
    void OnPurchaseFailed();
    // Sends a store payload to the server for verification.
    void RequestBuyGem(const std::string& payload);

    // Direct-reply handlers, called by name.
    void SuccessBuyGem(const Engine::JsonValue& reply);
    void FailBuyGem(const Engine::JsonValue& reply);

    // Result appliers, called by the heartbeat with the player's transaction.
    void ParsingResultSuccessBuyGem(const Engine::JsonValue& transaction);
    void ParsingResultFailBuyGem(const Engine::JsonValue& transaction);

    // The gem-shop row of the last purchase started, and its gem amount.
    int32_t RequestIndex() const { return _requestIndex; }
    int32_t RequestGemAmount() const { return _requestGemAmount; }
    // The store wrapper found at start, or null.
    Purchase::InAppPurchaseService* PurchaseService() const;

    static void RegisterMembers(Engine::TypeInfo<PurchaseProcessor>& info);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Purchase::InAppPurchaseService> _purchaseService;
    PlayerAccount _account;
    int32_t _requestIndex = 0;
    int32_t _requestGemAmount = 0;
};

}  // namespace Pawmark::Processor
