#include "engine/particles/ParticleRandom.h"

namespace Engine {

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void ParticleRandom::Seed(uint64_t seed) {
    _s0 = SplitMix(seed);
    _s1 = SplitMix(seed);
    if (_s0 == 0 && _s1 == 0) _s1 = 1;  // the all-zero state never leaves zero
}

uint64_t ParticleRandom::Next() {
    uint64_t a = _s0;
    const uint64_t b = _s1;
    _s0 = b;
    a ^= a << 23;
    _s1 = a ^ b ^ (a >> 17) ^ (b >> 26);
    return _s1 + b;
}

float ParticleRandom::Value() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace Engine
