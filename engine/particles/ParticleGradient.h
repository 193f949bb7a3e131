#pragma once

#include <vector>

#include "engine/core/math/Color.h"

namespace Engine {

// A colour over a particle's life: keys at times 0..1, blended linearly between them and held
// beyond the first and last. No keys means white (the start colour is left as it is).
struct ParticleGradient {
    struct Key {
        float time = 0.0f;
        Color color = Color::white();
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

    Color Evaluate(float t) const;
    bool operator==(const ParticleGradient&) const = default;
};

}  // namespace Engine
