#pragma once

#include <string>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// One pattern image, used as base texture and as pattern mask (gene slots BASE_TEXTURE, MAIN_PATTERN,
// SUB_PATTERN).
struct CatAttrPattern : CatAttrRow {
    std::string _image;

    bool operator==(const CatAttrPattern&) const = default;
};

}  // namespace Pawmark::Resource
