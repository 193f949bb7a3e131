#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One pattern colour (gene slots MAIN_PATTERN_COLOR, SUB_PATTERN_COLOR).
struct CatAttrPatternColor {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    int32_t _red = 0;
    int32_t _green = 0;
    int32_t _blue = 0;

    bool operator==(const CatAttrPatternColor&) const = default;
};

}  // namespace Pawmark::Resource
