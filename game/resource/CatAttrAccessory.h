#pragma once

#include <string>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// One accessory as shown in the detail screens (gene slots ACCESSARY_1, ACCESSARY_2).
struct CatAttrAccessory : CatAttrRow {
    std::string _modeling;
    std::string _image;

    bool operator==(const CatAttrAccessory&) const = default;
};

}  // namespace Pawmark::Resource
