#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/effect/AnimationCurve.h"

namespace Pawmark::FXHelper {

enum class ApplyType : int32_t { Position = 0, Rotation = 1, Scale = 2 };

// One driven channel of a curve animation: which transform value the curve moves, on which axes and
// in which space, and how far (the curve's value times valueScale).
struct CurveInfo {
    bool isEnable = true;
    ApplyType applyType = ApplyType::Position;
    // Apply to x, to y, to z, and in world space.
    std::array<bool, 4> applyOption{false, false, false, true};
    float valueScale = 1.0f;
    Effect::AnimationCurve aniCurve = Effect::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // 4 for position and rotation (x, y, z, world), 3 for scale, 0 otherwise.
    int GetValueCount() const;
    // "X", "Y", "Z", then "World" for position and rotation; "" beyond that (and for scale's fourth).
    std::string GetValueName(int index) const;
    // 1 for position and scale, 360 for rotation.
    void SetDefaultValueScale();

    bool operator==(const CurveInfo&) const = default;
};

}  // namespace Pawmark::FXHelper
