#pragma once

#include <string>
#include <vector>

#include "game/purchase/ProductDefinition.h"
#include "game/purchase/ProductType.h"

namespace Pawmark::Purchase {

// The list of products a store is initialised with.
class ConfigurationBuilder {
public:
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return _products; }

private:
    std::vector<ProductDefinition> _products;
};

}  // namespace Pawmark::Purchase
