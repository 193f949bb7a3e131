#pragma once

#include <vector>

#include "engine/animation/KeyInterpolation.h"
#include "engine/core/math/Quaternion.h"

namespace Engine {

// Keys of a rotation over time, like VectorCurve. Linear takes the shortest normalised lerp, Slerp
// the spherical path; both go the short way round.
struct RotationCurve {
    std::vector<float> times;
    std::vector<Quaternion> values;
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    bool empty() const { return times.empty() || values.size() != times.size(); }
    float lastTime() const { return times.empty() ? 0.0f : times.back(); }
    Quaternion Evaluate(float time) const;
};

}  // namespace Engine
