#pragma once

#include "game/purchase/ProductCollection.h"

namespace Pawmark::Purchase {

// What an initialised store offers: its products and starting a purchase. The outcome of a purchase
// reaches the store listener later.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual ProductCollection& products() = 0;
    virtual void InitiatePurchase(Product* product) = 0;
};

}  // namespace Pawmark::Purchase
