/*
 * Blends between neighbouring colour keys, searching from the front, so the keys must be in time
 * order.
 */
#include "engine/particles/ParticleGradient.h"

namespace Engine {

Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Between keys at 0.2 and 0.6, t = 0.5 lies three quarters of the way.
            return Color::Lerp(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

}  // namespace Engine
