#pragma once

#include <string>

#include "game/purchase/ProductType.h"

namespace Pawmark::Purchase {

// What the game registers with the store: its own product id, the id the store knows the product by
// (the same unless a store renames it) and the product's kind.
struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

}  // namespace Pawmark::Purchase
