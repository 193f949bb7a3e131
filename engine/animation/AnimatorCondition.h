#pragma once

namespace Engine {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test of a transition: a parameter (by index into the controller's parameters) against a mode
// and threshold. If: trigger set or bool true; IfNot: bool false; the others compare ints or floats.
struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

}  // namespace Engine
