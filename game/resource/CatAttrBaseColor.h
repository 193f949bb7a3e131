#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One base colour of the body (gene slot BASE_COLOR); channels as authored, before any 8-bit reduction.
struct CatAttrBaseColor {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    int32_t _red = 0;
    int32_t _green = 0;
    int32_t _blue = 0;

    bool operator==(const CatAttrBaseColor&) const = default;
};

}  // namespace Pawmark::Resource
