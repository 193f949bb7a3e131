/*
 * Samples a vector curve by blending the two keys around a time, or holding one.
 */
#include "engine/animation/VectorCurve.h"

#include "engine/animation/KeySearch.h"

namespace Engine {

Vector3 VectorCurve::Evaluate(float time) const {
    if (empty()) return Vector3::zero();
    Detail::KeySpan span = Detail::FindKeySpan(times, time);
    const Vector3& a = values[span.index];
    if (span.fraction <= 0.0f || interpolation == KeyInterpolation::Step || span.index + 1 >= values.size())
        return a;
    const Vector3& b = values[span.index + 1];
    // Components 2 and 6 at fraction 0.25 give 3.
    return a + (b - a) * span.fraction;
}

}  // namespace Engine
