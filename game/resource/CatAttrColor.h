#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// A colour row of the attribute tables: its index, grade, name and the channels as authored, before
// any 8-bit reduction. The base-colour and pattern-colour tables both hold rows of this shape.
struct CatAttrColor {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    int32_t _red = 0;
    int32_t _green = 0;
    int32_t _blue = 0;

    bool operator==(const CatAttrColor&) const = default;
};

}  // namespace Pawmark::Resource
