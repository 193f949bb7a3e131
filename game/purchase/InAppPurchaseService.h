#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "game/purchase/IExtensionProvider.h"
#include "game/purchase/IPurchasingStore.h"
#include "game/purchase/IStoreController.h"
#include "game/purchase/IStoreListener.h"

namespace Pawmark::Purchase {

// A thin wrapper around the platform store: registers the gem products, starts a purchase and hands
// the payload of each finished purchase's receipt to its owner.
//
// The store is initialised once per process: the controller and extension provider it reports are
// shared by every service for the life of the process. The store reports to the live service that
// last asked to initialise it, so a service made by a later scene still receives purchases.
class InAppPurchaseService : public Engine::Component, public IStoreListener {
public:
    // Called with the receipt's "Payload" text when a purchase finished.
    std::function<void(const std::string& payload)> onPurchaseResultSuccess;
    // Called when a purchase failed or was cancelled.
    std::function<void()> onPurchaseResultFailed;

    // The store reported that it is ready (controller and extension provider are set).
    static bool IsInitialized();

    // Registers every id that is neither empty nor "test" as a consumable product and initialises the
    // store with this service as listener. Once the store is ready this only makes this service the
    // store's listener.
    void InitializePurchasing(const std::vector<std::string>& productIds);
    // Starts the purchase of a registered product that is available; otherwise nothing happens.
    void BuyProductID(const std::string& productId);

    // IStoreListener
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    // Hands the receipt's payload to onPurchaseResultSuccess; always answers Complete.
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& event) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) override;

    // The platform store (a SandboxStore unless another was set).
    static IPurchasingStore& Store();
    // Replaces the platform store; the initialised state is forgotten.
    static void SetStore(std::shared_ptr<IPurchasingStore> store);
    // Forgets the store and its initialised state (a fresh world in tests).
    static void ResetStoreState();

    static void RegisterMembers(Engine::TypeInfo<InAppPurchaseService>& info);

protected:
    void OnDestroy() override;

private:
    static IStoreController* _storeController;
    static IExtensionProvider* _extensionProvider;
    static std::shared_ptr<IPurchasingStore> s_store;
};

}  // namespace Pawmark::Purchase
