#pragma once

#include <string>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// One eye texture (gene slots LEFT_EYE, RIGHT_EYE).
struct CatAttrEyeColor : CatAttrRow {
    std::string _image;

    bool operator==(const CatAttrEyeColor&) const = default;
};

}  // namespace Pawmark::Resource
