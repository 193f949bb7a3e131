/*
 * Looks up a piecewise linear curve by walking its keys from the front, so the keys must already
 * be in time order.
 */
#include "engine/particles/ParticleCurve.h"

#include "engine/core/math/Mathf.h"

namespace Engine {

float ParticleCurve::Evaluate(float t, float fallback) const {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys (0.2, 1) and (0.6, 3) at t = 0.3 give 1 + 2 * 0.25 = 1.5.
            return Mathf::LerpUnclamped(a.value, b.value, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().value;
}

}  // namespace Engine
