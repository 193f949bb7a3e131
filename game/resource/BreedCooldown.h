#pragma once

#include <cstdint>
#include <string>

namespace Pawmark::Resource {

// One step of the breeding cooldown ladder: the wait after a breeding, in seconds.
struct BreedCooldown {
    int32_t _index = 0;
    std::string _name;
    int32_t _time = 0;

    bool operator==(const BreedCooldown&) const = default;
};

}  // namespace Pawmark::Resource
