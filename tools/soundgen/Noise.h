#pragma once

#include <cstdint>

namespace SoundGen {

// A small seeded random source (xorshift), so every run of the generator makes the same clips.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}

    // Uniform in -1 … 1.
    float Next();
    // Uniform in 0 … 1.
    float NextUnit();
    // Uniform in lo … hi.
    float Range(float lo, float hi) { return lo + (hi - lo) * NextUnit(); }

private:
    uint32_t NextBits();
    uint32_t _state;
};

}  // namespace SoundGen
