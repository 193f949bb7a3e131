#pragma once

#include "game/resource/CatAttrColor.h"

namespace Pawmark::Resource {

// One base colour of the body (gene slot BASE_COLOR).
struct CatAttrBaseColor : CatAttrColor {
    bool operator==(const CatAttrBaseColor&) const = default;
};

}  // namespace Pawmark::Resource
