/*
 * Steps a nonzero 32-bit state by xorshift, which never reaches zero, and scales its top 24 bits,
 * which a float holds exactly, so results stay below 1.
 */
#include "tools/soundgen/Noise.h"

namespace SoundGen {

uint32_t Noise::NextBits() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

float Noise::NextUnit() {
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(1u << 24);
}

float Noise::Next() {
    return NextUnit() * 2.0f - 1.0f;
}

}  // namespace SoundGen
