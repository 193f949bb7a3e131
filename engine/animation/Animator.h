#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Engine {

class AnimationLibrary;

// Plays an AnimatorController on the objects below it: keeps its own parameter values and state,
// takes the controller's transitions, cross-fades and poses the bones every frame after routines and
// before LateUpdate. Template fields: "controller" (resource path), "speed". See README.md.
class Animator : public Component {
public:
    static void RegisterMembers(TypeInfo<Animator>& t);
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return _controller; }
    // Starts over in the controller's default state with its default parameter values.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    // Jumps to a state at once (its normalised start time given); an unknown state is logged and
    // ignored. Also starts a stopped animator.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateNameHash, float normalizedTime = 0.0f);
    // Cross-fades from the current pose to a state over `durationSeconds`.
    void CrossFade(std::string_view stateName, float durationSeconds, float normalizedTime = 0.0f);
    // Holds the pose and stops advancing until Play or CrossFade.
    void Stop();
    bool isPlaying() const { return _playing && _controller; }

    // Parameters by name or hash. Setting one the controller lacks (or of another type) is logged.
    void SetTrigger(std::string_view name);
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int nameHash);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int nameHash, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int nameHash, bool value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int nameHash, float value);
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also a trigger's "set" flag
    float GetFloat(std::string_view name) const;

    // The state of the (only) layer; empty without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The state a cross-fade leads to (empty when none runs).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    std::string currentStateName() const;
    float normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }

    // Playback speed for every state (1: as authored).
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // Advances by `deltaSeconds` (already scaled), takes transitions and poses the bones. The frame
    // calls it with Time::deltaTime() * speed(); tools and tests may call it directly.
    void Evaluate(float deltaSeconds);
    // Binds the clips to objects again (after the tree changed); bones keep their current pose.
    void Rebind();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct PlayingState {
        int index = -1;
        float time = 0.0f;  // seconds of clip time played (speed applied)
    };
    struct BoundBone {
        Ref<GameObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };
    struct PoseSample {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool hasPosition = false, hasRotation = false, hasScale = false;
    };

    void PrepareIfNeeded();
    void EnterState(int index, float normalizedTime);
    const AnimationClip* StateClip(int index) const;
    float StateLength(int index) const;
    bool StateLoops(int index) const;
    float StateSpeed(int index) const;
    float Normalized(const PlayingState& s) const;
    AnimatorStateInfo Info(const PlayingState& s) const;
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* what) const;
    int ParameterIndex(int hash, AnimatorParameterType type, const char* what) const;
    void SetParameter(int index, const ParameterValue& value);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float before, float now) const;
    bool TryTransitions(float before, float now);
    void StartTransition(const AnimatorTransition& t);
    AnimationLibrary* FindLibrary() const;
    void ResolveClips();
    const std::vector<int>& BindingsFor(const AnimationClip& clip);
    void Sample(const PlayingState& s, std::vector<PoseSample>& pose);
    void ApplyPose();

    std::shared_ptr<AnimatorController> _controller;
    const AnimatorController* _prepared = nullptr;
    float _speed = 1.0f;
    bool _playing = true;
    std::vector<ParameterValue> _values;
    std::vector<std::shared_ptr<AnimationClip>> _stateClips;
    bool _clipsResolved = false;
    PlayingState _current, _next;
    bool _inTransition = false;
    float _transitionElapsed = 0.0f;
    float _transitionDuration = 0.0f;

    Ref<AnimationLibrary> _library;
    bool _hadLibrary = false;
    Ref<GameObject> _bindRoot;
    std::vector<BoundBone> _bones;
    std::map<GameObject*, int> _boneIndex;
    std::map<const AnimationClip*, std::vector<int>> _clipBindings;
    std::vector<PoseSample> _poseA, _poseB;
    bool _registered = false;
};

}  // namespace Engine
