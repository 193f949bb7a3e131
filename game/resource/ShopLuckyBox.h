#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One cat box of the shop: its price in gems and, for the free box, the minutes between openings.
struct ShopLuckyBox {
    int32_t _index = 0;
    std::string _name;
    int32_t _buyValue = 0;
    int32_t _timerCatBoxMinute = 0;

    bool operator==(const ShopLuckyBox&) const = default;
};

}  // namespace Pawmark::Resource
