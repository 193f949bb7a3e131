#pragma once

#include <string>
#include <utility>

#include "game/purchase/ProductDefinition.h"

namespace Pawmark::Purchase {

// A product as the store reports it: its definition, whether it can be bought now, and the receipt
// text of its latest purchase (empty before one).
class Product {
public:
    Product() = default;
    explicit Product(ProductDefinition definition, bool availableToPurchase = true)
        : _definition(std::move(definition)), _availableToPurchase(availableToPurchase) {}

    const ProductDefinition& definition() const { return _definition; }
    bool availableToPurchase() const { return _availableToPurchase; }
    void SetAvailableToPurchase(bool available) { _availableToPurchase = available; }
    const std::string& receipt() const { return _receipt; }
    void SetReceipt(std::string receipt) { _receipt = std::move(receipt); }

private:
    ProductDefinition _definition;
    bool _availableToPurchase = true;
    std::string _receipt;
};

}  // namespace Pawmark::Purchase
