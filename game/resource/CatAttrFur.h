#pragma once

#include <string>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// One fur: the body model of a cat (gene slot BREED).
struct CatAttrFur : CatAttrRow {
    std::string _modeling;

    bool operator==(const CatAttrFur&) const = default;
};

}  // namespace Pawmark::Resource
