#pragma once

#include <cstdint>

namespace Pawmark::Resource {

// One display band of satiety values, _time_min to _time_max inclusive.
struct SatietyStep {
    int32_t _index = 0;
    int32_t _time_min = 0;
    int32_t _time_max = 0;
    bool _hungry = false;

    bool operator==(const SatietyStep&) const = default;
};

}  // namespace Pawmark::Resource
