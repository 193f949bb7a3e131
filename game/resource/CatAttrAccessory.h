#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One accessory as shown in the detail screens (gene slots ACCESSARY_1, ACCESSARY_2).
struct CatAttrAccessory {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    std::string _modeling;
    std::string _image;

    bool operator==(const CatAttrAccessory&) const = default;
};

}  // namespace Pawmark::Resource
