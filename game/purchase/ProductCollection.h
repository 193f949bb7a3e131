#pragma once

#include <deque>
#include <string>

#include "game/purchase/Product.h"

namespace Pawmark::Purchase {

// The products a store knows, in the order they were registered. Products keep their address for the
// life of the collection, so the store and its listeners can hand them around by pointer.
class ProductCollection {
public:
    // The product registered under this id (the game's id or the store's own); null when none was.
    Product* WithID(const std::string& id);
    const Product* WithID(const std::string& id) const;
    // Registers a product; a second registration of the same id keeps the first.
    Product& Add(const ProductDefinition& definition);
    const std::deque<Product>& all() const { return _products; }

private:
    std::deque<Product> _products;
};

}  // namespace Pawmark::Purchase
