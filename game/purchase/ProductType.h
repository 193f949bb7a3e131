#pragma once

#include <cstdint>

namespace Pawmark::Purchase {

// How the store treats a product after it was bought. Gem packs are consumable: they can be bought
// again and again.
enum class ProductType : int32_t {
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

}  // namespace Pawmark::Purchase
