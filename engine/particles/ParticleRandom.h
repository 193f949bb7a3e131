#pragma once

#include <cstdint>

namespace Engine {

// A small deterministic generator (xorshift128+, seeded through splitmix64) so that a particle
// system with a fixed seed makes the same particles on every run and platform.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform in [0, 1).
    float Value();
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

private:
    uint64_t _s0 = 0;
    uint64_t _s1 = 0;
};

}  // namespace Engine
