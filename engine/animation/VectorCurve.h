#pragma once

#include <vector>

#include "engine/animation/KeyInterpolation.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

// Keys of a position or scale over time. Times ascend; values has one entry per time. Before the
// first key the curve holds the first value, after the last key the last one.
struct VectorCurve {
    std::vector<float> times;
    std::vector<Vector3> values;
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    bool empty() const { return times.empty() || values.size() != times.size(); }
    float lastTime() const { return times.empty() ? 0.0f : times.back(); }
    Vector3 Evaluate(float time) const;
};

}  // namespace Engine
