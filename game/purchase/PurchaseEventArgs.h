#pragma once

#include "game/purchase/Product.h"

namespace Pawmark::Purchase {

// A finished purchase as the store hands it to its listener: the product, carrying the receipt.
class PurchaseEventArgs {
public:
    explicit PurchaseEventArgs(Product* product) : _purchasedProduct(product) {}
    Product* purchasedProduct() const { return _purchasedProduct; }

private:
    Product* _purchasedProduct = nullptr;
};

}  // namespace Pawmark::Purchase
