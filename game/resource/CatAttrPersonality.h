#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One personality and the name key of the sound the cat makes (gene slot NATURE).
struct CatAttrPersonality {
    int32_t _index = 0;
    int32_t _grade = 0;
    std::string _name;
    std::string _sound;

    bool operator==(const CatAttrPersonality&) const = default;
};

}  // namespace Pawmark::Resource
