#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One purebred kind: how many exist and the fixed pattern, eyes and personality of its cats.
struct CatPurebred {
    int32_t _index = 0;
    int32_t _grade = 0;
    int32_t _count = 0;
    int32_t _pattern = 0;
    int32_t _eyeColorL = 0;
    int32_t _eyeColorR = 0;
    int32_t _personality = 0;
    std::string _name;

    bool operator==(const CatPurebred&) const = default;
};

}  // namespace Pawmark::Resource
