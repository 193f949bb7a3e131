#pragma once

#include <vector>

namespace Pawmark::Effect {

// One key of a curve: a value at a time with the slopes on its two sides.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const Keyframe&) const = default;
};

// A keyframed curve with tangents (cubic Hermite between keys), held flat before the first key and
// after the last; no keys evaluates to 0. Effect templates author motion with it.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return _keys; }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace Pawmark::Effect
