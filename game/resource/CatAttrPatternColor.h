#pragma once

#include "game/resource/CatAttrColor.h"

namespace Pawmark::Resource {

// One pattern colour (gene slots MAIN_PATTERN_COLOR, SUB_PATTERN_COLOR).
struct CatAttrPatternColor : CatAttrColor {
    bool operator==(const CatAttrPatternColor&) const = default;
};

}  // namespace Pawmark::Resource
