/*
 * Looks products up by either id with a linear search and appends new ones to a deque, whose
 * growth at the end leaves earlier product pointers valid.
 */
#include "game/purchase/ProductCollection.h"

namespace Pawmark::Purchase {

Product* ProductCollection::WithID(const std::string& id) {
    for (Product& product : _products) {
        if (product.definition().id == id || product.definition().storeSpecificId == id) return &product;
    }
    return nullptr;
}

const Product* ProductCollection::WithID(const std::string& id) const {
    return const_cast<ProductCollection*>(this)->WithID(id);
}

Product& ProductCollection::Add(const ProductDefinition& definition) {
    if (Product* known = WithID(definition.id)) return *known;
    ProductDefinition stored = definition;
    // A definition with id "a" and no store id is stored with "a" for both.
    if (stored.storeSpecificId.empty()) stored.storeSpecificId = stored.id;
    return _products.emplace_back(std::move(stored));
}

}  // namespace Pawmark::Purchase
