/*
 * Collects product definitions in call order, using one id for both game and store.
 */
#include "game/purchase/ConfigurationBuilder.h"

namespace Pawmark::Purchase {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
    _products.push_back(ProductDefinition{id, id, type});
    return *this;
}

}  // namespace Pawmark::Purchase
