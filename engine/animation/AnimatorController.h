#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorState.h"

namespace Engine {

class JsonValue;

// A state machine for Animators: parameters, states bound to clips, transitions, any-state
// transitions and a default state. Shared by every animator that plays it (each keeps its own
// parameter values and state). The JSON format is in engine/animation/README.md.
class AnimatorController {
public:
    const std::string& name() const { return _name; }
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return _anyStateTransitions; }
    int defaultState() const { return _defaultState; }

    // Index of the state with that name or name hash, -1 when none.
    int FindState(std::string_view name) const;
    int FindStateByHash(int nameHash) const;
    // Index of the parameter with that name or name hash, -1 when none.
    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int nameHash) const;

    // Reads a controller. Bad items are logged (with `where`) and dropped; null when the value is
    // not an object or no state remains.
    static std::shared_ptr<AnimatorController> FromJson(const JsonValue& json, const std::string& where);
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, const std::string& where);
    // Resources::Load<AnimatorController>("Characters/Animators/CatType01") reads
    // "Characters/Animators/CatType01.controller.json".
    static void RegisterResourceLoader();

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<int> _parameterHashes;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyStateTransitions;
    int _defaultState = 0;
};

}  // namespace Engine
