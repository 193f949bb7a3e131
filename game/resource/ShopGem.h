#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One gem product of the platform store.
struct ShopGem {
    int32_t _index = 0;
    std::string _price;
    std::string _productId;
    int32_t _gemAmount = 0;
    std::string _uiImage;
    std::string _name;

    bool operator==(const ShopGem&) const = default;
};

}  // namespace Pawmark::Resource
