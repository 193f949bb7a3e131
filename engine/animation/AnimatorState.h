#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorTransition.h"

namespace Engine {

// A state of a controller: the clip it plays (by name, looked up in the animated model's library or
// in the clip set at clipSource), how fast, whether it loops, and its outgoing transitions.
struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::string clip;
    std::string clipSource;
    float speed = 1.0f;
    int speedParameter = -1;   // float parameter index multiplying the speed, -1 for none
    std::optional<bool> loop;  // unset: the clip's own flag
    float cycleOffset = 0.0f;
    std::vector<AnimatorTransition> transitions;
};

}  // namespace Engine
