#pragma once

#include "game/purchase/IExtensionProvider.h"
#include "game/purchase/IStoreController.h"
#include "game/purchase/InitializationFailureReason.h"
#include "game/purchase/PurchaseEventArgs.h"
#include "game/purchase/PurchaseFailureReason.h"
#include "game/purchase/PurchaseProcessingResult.h"

namespace Pawmark::Purchase {

// What a store tells the game, always on the main thread and never from inside the call that caused
// it: that it is ready (or could not be made ready), and how each purchase ended.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& event) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) = 0;
};

}  // namespace Pawmark::Purchase
