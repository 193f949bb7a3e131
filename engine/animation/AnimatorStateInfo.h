#pragma once

#include <string>
#include <string_view>

#include "engine/animation/AnimatorHash.h"

namespace Engine {

// What an Animator is playing in a state: which state, how far (normalised time: 1 per clip length,
// growing past 1 as a looping state repeats), the clip's length, the state's speed and loop flag.
// An empty info (no state) has an empty name and hash 0.
struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
    int fullPathHash() const { return shortNameHash; }
};

}  // namespace Engine
