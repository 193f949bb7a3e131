#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One eye texture (gene slots LEFT_EYE, RIGHT_EYE).
struct CatAttrEyeColor {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    std::string _image;

    bool operator==(const CatAttrEyeColor&) const = default;
};

}  // namespace Pawmark::Resource
