#pragma once

namespace Engine {

// `count` particles emitted at once, `time` seconds into each cycle of the system, repeated
// `cycles` times `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    int cycles = 1;
    float interval = 0.01f;
    bool operator==(const ParticleBurst&) const = default;
};

}  // namespace Engine
