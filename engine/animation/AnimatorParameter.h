#pragma once

#include <string>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A parameter of a controller and its start value (bools and triggers use defaultBool).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace Engine
