#pragma once

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// The display name of one grade.
struct CatAttrGrade : CatAttrRow {
    bool operator==(const CatAttrGrade&) const = default;
};

}  // namespace Pawmark::Resource
