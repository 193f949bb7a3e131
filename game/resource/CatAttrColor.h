#pragma once

#include <cstdint>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// A colour row of the attribute tables: the channels as authored, before any 8-bit reduction. The
// base-colour and pattern-colour tables both hold rows of this shape.
struct CatAttrColor : CatAttrRow {
    int32_t _red = 0;
    int32_t _green = 0;
    int32_t _blue = 0;

    bool operator==(const CatAttrColor&) const = default;
};

}  // namespace Pawmark::Resource
