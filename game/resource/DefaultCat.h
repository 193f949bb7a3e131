#pragma once

#include <cstdint>

namespace Pawmark::Resource {

// The starter cat every player owns: its generation and the genes it is drawn with.
struct DefaultCat {
    int32_t _index = 0;
    int32_t _gen = 0;
    int32_t _fur = 0;
    int32_t _base_color = 0;
    int32_t _pattern = 0;
    int32_t _eye_color_l = 0;
    int32_t _eye_color_r = 0;
    int32_t _personality = 0;

    bool operator==(const DefaultCat&) const = default;
};

}  // namespace Pawmark::Resource
