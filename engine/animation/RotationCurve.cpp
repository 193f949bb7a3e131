/*
 * Samples a rotation curve by finding the key span that holds the time and blending its two keys.
 */
#include "engine/animation/RotationCurve.h"

#include "engine/animation/KeySearch.h"

namespace Engine {

Quaternion RotationCurve::Evaluate(float time) const {
    if (empty()) return Quaternion::identity();
    Detail::KeySpan span = Detail::FindKeySpan(times, time);
    const Quaternion& a = values[span.index];
    // Past the last key the fraction is 0, so that key is returned and the next index is not read.
    if (span.fraction <= 0.0f || interpolation == KeyInterpolation::Step || span.index + 1 >= values.size())
        return a;
    const Quaternion& b = values[span.index + 1];
    if (interpolation == KeyInterpolation::Slerp) return Quaternion::Slerp(a, b, span.fraction);
    return Quaternion::Lerp(a, b, span.fraction);
}

}  // namespace Engine
