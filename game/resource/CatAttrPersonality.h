#pragma once

#include <string>

#include "game/resource/CatAttrRow.h"

namespace Pawmark::Resource {

// One personality and the name key of the sound the cat makes (gene slot NATURE).
struct CatAttrPersonality : CatAttrRow {
    std::string _sound;

    bool operator==(const CatAttrPersonality&) const = default;
};

}  // namespace Pawmark::Resource
