#pragma once

#include "game/purchase/ConfigurationBuilder.h"
#include "game/purchase/IStoreListener.h"

namespace Pawmark::Purchase {

// The platform store behind the purchase service. A real store (or the sandbox store that stands in
// for one here) initialises with the game's products and reports to one listener at a time.
class IPurchasingStore {
public:
    virtual ~IPurchasingStore() = default;
    // Registers the products and later tells the listener whether the store is ready.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& configuration) = 0;
    // Makes another listener the one the store reports to (null: none). Purchases that end while no
    // listener is set stay with the store until one is set again.
    virtual void SetListener(IStoreListener* listener) = 0;
    virtual IStoreListener* listener() const = 0;
};

}  // namespace Pawmark::Purchase
