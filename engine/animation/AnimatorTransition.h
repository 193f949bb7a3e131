#pragma once

#include <vector>

#include "engine/animation/AnimatorCondition.h"

namespace Engine {

// A way from one state (or from any state) to another: taken when every condition holds and, with
// an exit time, when the source state's normalised time reaches it. `duration` is the cross-fade in
// seconds, `offset` the destination's normalised start time.
struct AnimatorTransition {
    int destination = -1;  // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
};

}  // namespace Engine
