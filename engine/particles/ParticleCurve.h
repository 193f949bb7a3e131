#pragma once

#include <vector>

namespace Engine {

// A number over a particle's life (or over a cycle): keys at times 0..1, linear between them and
// held beyond the first and last. No keys evaluates to `fallback`.
struct ParticleCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

    float Evaluate(float t, float fallback = 1.0f) const;
    bool operator==(const ParticleCurve&) const = default;
};

}  // namespace Engine
