/*
 * Runs a state machine over clip time and writes the resulting pose into object transforms. One
 * frame hook walks the enabled animators and calls Evaluate, which prepares the controller,
 * resolves clips, advances the current and next state, starts at most one transition, then samples
 * and applies the pose. States and parameters are addressed by index into the controller's lists,
 * so _stateClips and _values must stay parallel to them; _prepared tells which controller they
 * belong to. Bones are bound lazily, the first time a clip is sampled.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/base/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"

namespace Engine {

namespace {

// Every enabled animator, evaluated by one frame hook in the Animation phase.
std::vector<Animator*>& ActiveAnimators() {
    // Allocated once and never freed, so an animator disabled during static destruction at exit
    // still finds a live list.
    static auto* list = new std::vector<Animator*>();
    return *list;
}

void EvaluateActiveAnimators() {
    // Walks a copy, since an animator enabled or disabled during the loop changes the live list
    // and would invalidate its iterators.
    auto snapshot = ActiveAnimators();
    float delta = Time::deltaTime();
    for (Animator* a : snapshot) {
        // The pointer is looked up in the live list before it is dereferenced: an animator
        // disabled earlier in this pass has removed itself and may be gone.
        if (std::find(ActiveAnimators().begin(), ActiveAnimators().end(), a) == ActiveAnimators().end())
            continue;
        if (!a->isActiveAndEnabled() || a->IsDestroyed()) continue;
        a->Evaluate(delta * a->speed());
    }
}

void InstallFrameHook() {
    // The comma expression turns the hook call into a bool initialiser, so the hook is added once
    // however many animators are enabled.
    static const bool installed =
        (World::AddFrameHook(World::Phase::Animation, EvaluateActiveAnimators), true);
    (void)installed;
}

const char* ParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

void Animator::RegisterMembers(TypeInfo<Animator>& t) {
    // A controller written through this table bypasses SetRuntimeAnimatorController;
    // PrepareIfNeeded notices it later by comparing pointers.
    t.Field("controller", &Animator::_controller).Field("speed", &Animator::_speed);
    // The casts pick the by-name overloads, because the address of an overloaded method is
    // ambiguous on its own.
    t.Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger))
        .Method("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
}

void Animator::OnEnable() {
    InstallFrameHook();
    // The flag keeps the list free of duplicates, so one animator is not advanced twice in a
    // frame.
    if (!_registered) ActiveAnimators().push_back(this);
    _registered = true;
}

void Animator::OnDisable() {
    std::erase(ActiveAnimators(), this);
    _registered = false;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    // Forces a restart even when the same controller is set again; PrepareIfNeeded would otherwise
    // see an equal pointer and return.
    _prepared = nullptr;
    PrepareIfNeeded();
}

// Resets what was derived from the previous controller when the pointer differs from the one last
// prepared, then enters the default state. Bound bones and their rest poses survive. The per-clip
// bindings go, since they are keyed by clip address and a freed clip's address can be reused.
void Animator::PrepareIfNeeded() {
    if (_controller.get() == _prepared) return;
    _prepared = _controller.get();
    _values.clear();
    _stateClips.clear();
    _clipsResolved = false;
    _clipBindings.clear();
    _current = {};
    _next = {};
    _inTransition = false;
    if (!_controller) return;
    for (const AnimatorParameter& p : _controller->parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        _values.push_back(v);
    }
    _playing = true;
    // Clips are not resolved yet, so StateLength gives 1 here; a start of 0 comes out the same for
    // any length.
    EnterState(_controller->defaultState(), 0.0f);
}

AnimationLibrary* Animator::FindLibrary() const {
    // Its own object's, then the first below (depth first), then the nearest above; one that holds
    // clips wins over an empty one (an accessory model hung on a bone brings an empty library).
    std::vector<AnimationLibrary*> candidates = gameObject()->GetComponentsInChildren<AnimationLibrary>(true);
    for (GameObject* up = gameObject()->parent(); up; up = up->parent())
        for (AnimationLibrary* l : up->GetComponents<AnimationLibrary>()) candidates.push_back(l);
    for (AnimationLibrary* l : candidates)
        if (l->clips() && !l->clips()->empty()) return l;
    // Even an empty library is worth returning: ResolveClips binds curve paths from its object.
    return candidates.empty() ? nullptr : candidates.front();
}

// Fills _stateClips with one entry per controller state, null where the state names no clip or the
// clip was not found. It runs once until PrepareIfNeeded or Rebind clears the flag, so a missing
// clip is not logged again every frame.
void Animator::ResolveClips() {
    if (_clipsResolved || !_controller) return;
    _clipsResolved = true;
    AnimationLibrary* library = FindLibrary();
    _library = library;
    // Remembers that there was a library, which lets Evaluate tell one that has since been
    // destroyed from one that was never found.
    _hadLibrary = library != nullptr;
    // Curve paths are tried first from the object that holds the library, or from the animator's
    // own object when there is no library.
    _bindRoot = library ? library->gameObject() : gameObject();
    _stateClips.assign(_controller->states().size(), nullptr);
    for (size_t i = 0; i < _controller->states().size(); ++i) {
        const AnimatorState& s = _controller->states()[i];
        if (s.clip.empty()) continue;
        std::shared_ptr<AnimationClip> clip;
        // A state's own clipSource replaces the library completely: a clip missing there is not
        // searched for in the model.
        if (!s.clipSource.empty()) {
            if (auto set = Resources::Load<AnimationClipSet>(s.clipSource)) clip = set->Find(s.clip);
        } else if (library) {
            clip = library->Find(s.clip);
        }
        if (!clip)
            Debug::LogError(
                "Animator on \"" + name() + "\": state \"" + s.name + "\" has no clip \"" + s.clip + "\"" +
                (s.clipSource.empty() ? std::string(library ? " in its model" : " (no model clips found)")
                                      : " in \"" + s.clipSource + "\""));
        _stateClips[i] = std::move(clip);
    }
}

// Bone records, index and bindings are cleared together because they refer to each other by
// position. Rest poses are therefore captured anew, from whatever pose the bones hold when a clip
// is next sampled.
void Animator::Rebind() {
    _clipBindings.clear();
    _bones.clear();
    _boneIndex.clear();
    _clipsResolved = false;
    ResolveClips();
}

// Returns one entry per curve of the clip: an index into _bones, or -1 when no object matches. The
// result is cached by clip address, and std::map keeps the returned reference valid when bindings
// for other clips are added.
const std::vector<int>& Animator::BindingsFor(const AnimationClip& clip) {
    auto found = _clipBindings.find(&clip);
    if (found != _clipBindings.end()) return found->second;
    std::vector<int> bindings;
    bindings.reserve(clip.bones().size());
    GameObject* root = _bindRoot.Get();
    for (const BoneCurves& curves : clip.bones()) {
        GameObject* target = AnimationClip::FindBoneObject(root, curves.path);
        // A path that leads nowhere from the library's object gets a second try from the
        // animator's own object.
        if (!target && root != gameObject())
            target = AnimationClip::FindBoneObject(gameObject(), curves.path);
        if (!target) {
            bindings.push_back(-1);
            continue;
        }
        // Clips that animate the same object share one bone index, which lets ApplyPose blend two
        // clips slot by slot. With 3 bones bound, a new object gets index 3, while a known one
        // keeps the index it has.
        auto [it, added] = _boneIndex.try_emplace(target, static_cast<int>(_bones.size()));
        if (added) {
            const Transform& tr = target->transform();
            // The rest values are the local transform at first binding; a blend falls back on them
            // for a channel that only one of its clips animates.
            _bones.push_back(
                {Ref<GameObject>(target), tr.localPosition(), tr.localRotation(), tr.localScale()});
        }
        bindings.push_back(it->second);
    }
    return _clipBindings.emplace(&clip, std::move(bindings)).first->second;
}

// An index out of range gives null, which also covers the time before ResolveClips has filled the
// list.
const AnimationClip* Animator::StateClip(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _stateClips.size()) return nullptr;
    return _stateClips[index].get();
}

float Animator::StateLength(int index) const {
    const AnimationClip* clip = StateClip(index);
    float len = clip ? clip->length() : 0.0f;
    // An empty state (or a single-key clip) counts one second, so its normalised time still moves.
    return len > 0.0f ? len : 1.0f;
}

bool Animator::StateLoops(int index) const {
    if (!_controller || index < 0) return false;
    const AnimatorState& s = _controller->states()[index];
    // The state's own setting, when present, overrides the clip's loop flag in both directions.
    if (s.loop) return *s.loop;
    const AnimationClip* clip = StateClip(index);
    return clip && clip->isLooping();
}

float Animator::StateSpeed(int index) const {
    if (!_controller || index < 0) return 0.0f;
    const AnimatorState& s = _controller->states()[index];
    float v = s.speed;
    // The parameter scales the authored speed: speed 2 with the parameter at 0.5 plays at 1. A
    // negative product runs the state's time backwards.
    if (s.speedParameter >= 0 && static_cast<size_t>(s.speedParameter) < _values.size())
        v *= _values[s.speedParameter].f;
    return v;
}

// The result is not wrapped: time 5 in a 2 second clip gives 2.5, two full rounds and a half.
// ExitTimeReached relies on this to count loops.
float Animator::Normalized(const PlayingState& s) const {
    return s.index < 0 ? 0.0f : s.time / StateLength(s.index);
}

// Switches at once and discards any fade under way. The start is given in lengths of the new
// state, so 0.25 in a 2 second clip becomes 0.5 seconds; a start that is not finite becomes 0.
void Animator::EnterState(int index, float normalizedTime) {
    _current.index = index;
    _current.time = std::isfinite(normalizedTime) ? normalizedTime * StateLength(index) : 0.0f;
    _inTransition = false;
    _next = {};
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    PrepareIfNeeded();
    int index = _controller ? _controller->FindState(stateName) : -1;
    if (index < 0) {
        Debug::LogError("Animator on \"" + name() + "\": no state \"" + std::string(stateName) +
                        "\" to play");
        return;
    }
    // Must come before EnterState, which needs the clip's real length to turn the normalised start
    // into seconds.
    ResolveClips();
    EnterState(index, normalizedTime);
    _playing = true;
}

void Animator::Play(int stateNameHash, float normalizedTime) {
    PrepareIfNeeded();
    int index = _controller ? _controller->FindStateByHash(stateNameHash) : -1;
    if (index < 0) {
        Debug::LogError("Animator on \"" + name() + "\": no state of hash " + std::to_string(stateNameHash) +
                        " to play");
        return;
    }
    ResolveClips();
    EnterState(index, normalizedTime);
    _playing = true;
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, float normalizedTime) {
    PrepareIfNeeded();
    int index = _controller ? _controller->FindState(stateName) : -1;
    if (index < 0) {
        Debug::LogError("Animator on \"" + name() + "\": no state \"" + std::string(stateName) +
                        "\" to cross-fade to");
        return;
    }
    ResolveClips();
    _playing = true;
    // Written as a negation so that a NaN duration also takes the instant switch. Without a
    // current state there is nothing to fade from.
    if (!(durationSeconds > 0.0f) || _current.index < 0) {
        EnterState(index, normalizedTime);
        return;
    }
    if (_inTransition) _current = _next;  // the fade under way is cut short where it leads
    _next = {index, normalizedTime * StateLength(index)};
    _inTransition = true;
    _transitionElapsed = 0.0f;
    _transitionDuration = durationSeconds;
}

void Animator::Stop() {
    // While this is false Evaluate returns before touching times or bones, so a half-done fade
    // stays frozen; parameters can still be set.
    _playing = false;
}

// Gives -1 both for an unknown name and for a parameter of another type, after logging;
// SetParameter then ignores that index. `what` names the calling setter in the message.
int Animator::ParameterIndex(std::string_view paramName, AnimatorParameterType type, const char* what) const {
    int index = _controller ? _controller->FindParameter(paramName) : -1;
    if (index < 0 || _controller->parameters()[index].type != type) {
        Debug::LogError("Animator on \"" + name() + "\": " + what + " \"" + std::string(paramName) +
                        "\": no " + ParameterTypeName(type) + " parameter of that name");
        return -1;
    }
    return index;
}

int Animator::ParameterIndex(int hash, AnimatorParameterType type, const char* what) const {
    int index = _controller ? _controller->FindParameterByHash(hash) : -1;
    // Without a controller the index is -1, and the short circuit keeps the type test from
    // dereferencing null.
    if (index < 0 || _controller->parameters()[index].type != type) {
        Debug::LogError("Animator on \"" + name() + "\": " + what + " of hash " + std::to_string(hash) +
                        ": no " + ParameterTypeName(type) + " parameter of that hash");
        return -1;
    }
    return index;
}

// The whole record is overwritten: each setter fills the member for its type and zeroes the
// others, so after SetInteger with 5 GetFloat returns 0 for that parameter.
void Animator::SetParameter(int index, const ParameterValue& value) {
    if (index >= 0 && static_cast<size_t>(index) < _values.size()) _values[index] = value;
}

// Each setter prepares first, because a controller that came through the field table has no values
// yet and a later preparation would wipe one set before it. A trigger is stored as a bool that
// StartTransition clears when a transition testing it starts.
void Animator::SetTrigger(std::string_view n) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(n, AnimatorParameterType::Trigger, "SetTrigger"), {0.0f, 0, true});
}
void Animator::SetTrigger(int h) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(h, AnimatorParameterType::Trigger, "SetTrigger"), {0.0f, 0, true});
}
void Animator::ResetTrigger(std::string_view n) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(n, AnimatorParameterType::Trigger, "ResetTrigger"), {0.0f, 0, false});
}
void Animator::ResetTrigger(int h) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(h, AnimatorParameterType::Trigger, "ResetTrigger"), {0.0f, 0, false});
}
void Animator::SetInteger(std::string_view n, int v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(n, AnimatorParameterType::Int, "SetInteger"), {0.0f, v, false});
}
void Animator::SetInteger(int h, int v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(h, AnimatorParameterType::Int, "SetInteger"), {0.0f, v, false});
}
void Animator::SetBool(std::string_view n, bool v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(n, AnimatorParameterType::Bool, "SetBool"), {0.0f, 0, v});
}
void Animator::SetBool(int h, bool v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(h, AnimatorParameterType::Bool, "SetBool"), {0.0f, 0, v});
}
void Animator::SetFloat(std::string_view n, float v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(n, AnimatorParameterType::Float, "SetFloat"), {v, 0, false});
}
void Animator::SetFloat(int h, float v) {
    PrepareIfNeeded();
    SetParameter(ParameterIndex(h, AnimatorParameterType::Float, "SetFloat"), {v, 0, false});
}

// The three getters do not prepare. While the held controller is not the prepared one they return
// zero or false, since _values would not match its parameters. The type is not checked and an
// unknown name is not logged.
int Animator::GetInteger(std::string_view n) const {
    int i = _controller && _prepared == _controller.get() ? _controller->FindParameter(n) : -1;
    return i >= 0 ? _values[i].i : 0;
}
bool Animator::GetBool(std::string_view n) const {
    int i = _controller && _prepared == _controller.get() ? _controller->FindParameter(n) : -1;
    return i >= 0 ? _values[i].b : false;
}
float Animator::GetFloat(std::string_view n) const {
    int i = _controller && _prepared == _controller.get() ? _controller->FindParameter(n) : -1;
    return i >= 0 ? _values[i].f : 0.0f;
}

AnimatorStateInfo Animator::Info(const PlayingState& s) const {
    AnimatorStateInfo info;
    // A state index has meaning only for the prepared controller, so any mismatch yields an empty
    // info.
    if (!_controller || _prepared != _controller.get() || s.index < 0) return info;
    const AnimatorState& state = _controller->states()[s.index];
    info.name = state.name;
    info.shortNameHash = state.nameHash;
    info.normalizedTime = Normalized(s);
    // Reports the clip's own length: a state without a clip shows 0 here, although its normalised
    // time is computed with StateLength's one second.
    info.length = StateClip(s.index) ? StateClip(s.index)->length() : 0.0f;
    info.speed = StateSpeed(s.index);
    info.loop = StateLoops(s.index);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    const_cast<Animator*>(this)->PrepareIfNeeded();  // a controller set through the field table
    return Info(_current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || !_inTransition) return {};
    return Info(_next);
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && _inTransition;
}

std::string Animator::currentStateName() const {
    return GetCurrentAnimatorStateInfo().name;
}

// All conditions must hold together. An empty list holds, which leaves the decision to the exit
// time.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= _values.size()) return false;
        const ParameterValue& v = _values[c.parameter];
        bool isInt = _controller->parameters()[c.parameter].type == AnimatorParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // An int is matched against the threshold rounded to the nearest whole number, so
                // 2.6 matches 3. Floats are compared exactly, with no tolerance.
                holds = isInt ? v.i == static_cast<int>(std::lround(c.threshold)) : number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = isInt ? v.i != static_cast<int>(std::lround(c.threshold)) : number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// `before` and `now` are the current state's normalised times on either side of this frame's
// advance. Without an exit time the conditions alone decide.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float before, float now) const {
    if (!t.hasExitTime) return true;
    // With exitTime 0.75, a step from 1.7 to 1.8 gives floors 0 and 1 and passes; the next step,
    // to 1.9, gives 1 and 1 and does not. A condition that turns true after the mark thus waits
    // for the next round.
    if (StateLoops(_current.index) && t.exitTime < 1.0f) {
        // Once per loop, in the frame whose time passes exitTime within that loop.
        return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    }
    // At positive speed this stays true once reached, so a condition that turns true later is
    // taken at once. An exitTime of 2 on a looping state waits for two full rounds.
    return now >= t.exitTime;
}

// Any-state transitions are tried before the current state's own, each list in order. The first
// match wins, so list order is priority.
bool Animator::TryTransitions(float before, float now) {
    for (const AnimatorTransition& t : _controller->anyStateTransitions()) {
        // Without this test an any-state transition on a bool that stays true would keep
        // restarting the state it leads to.
        if (t.destination == _current.index && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitTimeReached(t, before, now)) {
            StartTransition(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : _controller->states()[_current.index].transitions) {
        if (ConditionsHold(t) && ExitTimeReached(t, before, now)) {
            // The search must end here: an instant transition has already replaced _current, whose
            // list this loop is walking.
            StartTransition(t);
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // Consumes only the triggers this transition tests; other set triggers stay pending for a
    // later one.
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            _values[c.parameter].b = false;
    if (t.duration <= 0.0f) {
        EnterState(t.destination, t.offset);
        return;
    }
    // The offset is a fraction of the destination's length: 0.5 into a 4 second clip starts at 2
    // seconds. _current is left alone and keeps playing under the fade.
    _next = {t.destination, t.offset * StateLength(t.destination)};
    _inTransition = true;
    _transitionElapsed = 0.0f;
    _transitionDuration = t.duration;
}

void Animator::Evaluate(float deltaSeconds) {
    PrepareIfNeeded();
    if (!_controller || !_playing || _current.index < 0) return;
    // A NaN or infinite step would stick in the accumulated times, so it counts as no time at all;
    // the pose is still applied.
    if (!std::isfinite(deltaSeconds)) deltaSeconds = 0.0f;
    // The model whose clips it played was destroyed (a fur swapped under this animator): bind to
    // what is there now.
    if (_clipsResolved && _hadLibrary && !_library) Rebind();
    // Needed before the first Normalized call, which divides by clip lengths. Later frames return
    // at the flag.
    ResolveClips();

    float before = Normalized(_current);
    _current.time += deltaSeconds * StateSpeed(_current.index);
    if (_inTransition) {
        float nextBefore = Normalized(_next);
        _next.time += deltaSeconds * StateSpeed(_next.index);
        // The fade runs on the delta alone, without the states' speeds, so a slowed state does not
        // stretch its fade.
        _transitionElapsed += deltaSeconds;
        if (_transitionElapsed >= _transitionDuration) {
            _current = _next;
            _next = {};
            _inTransition = false;
            // The destination is now the current state, so the exit test must start from its own
            // earlier time; the old state's time could fake or hide a crossing.
            before = nextBefore;
        }
    }
    // Nothing is tested while a fade runs, so triggers set meanwhile wait. A fade that ends in
    // this frame may be followed by a new transition at once.
    if (!_inTransition) TryTransitions(before, Normalized(_current));
    ApplyPose();
}

// Writes one state's clip into the pose slots of its bones. A channel without keys leaves its flag
// false, which tells ApplyPose that the clip has no say in it.
void Animator::Sample(const PlayingState& s, std::vector<PoseSample>& pose) {
    const AnimationClip* clip = StateClip(s.index);
    if (!clip) return;
    const std::vector<int>& bindings = BindingsFor(*clip);
    // BindingsFor may just have added bones, and the indices used below can point at them.
    if (pose.size() < _bones.size()) pose.resize(_bones.size());
    const AnimatorState& state = _controller->states()[s.index];
    // cycleOffset is a fraction of the clip: 0.25 in a 2 second clip shifts sampling by 0.5
    // seconds. The state's own time is untouched, so exit times do not move with it.
    float t = clip->WrapTime(s.time + state.cycleOffset * clip->length(), StateLoops(s.index));
    const auto& curves = clip->bones();
    for (size_t i = 0; i < curves.size() && i < bindings.size(); ++i) {
        int b = bindings[i];
        if (b < 0) continue;
        PoseSample& p = pose[b];
        if (!curves[i].position.empty()) {
            p.position = curves[i].position.Evaluate(t);
            p.hasPosition = true;
        }
        if (!curves[i].rotation.empty()) {
            p.rotation = curves[i].rotation.Evaluate(t);
            p.hasRotation = true;
        }
        if (!curves[i].scale.empty()) {
            p.scale = curves[i].scale.Evaluate(t);
            p.hasScale = true;
        }
    }
}

void Animator::ApplyPose() {
    _poseA.assign(_bones.size(), PoseSample{});
    Sample(_current, _poseA);
    // The duration test also protects the division that computes the weight.
    bool blending = _inTransition && _transitionDuration > 0.0f;
    if (blending) {
        _poseB.assign(_bones.size(), PoseSample{});
        Sample(_next, _poseB);
    }
    // Sampling may have bound new bones: every list grows to the same size.
    _poseA.resize(_bones.size());
    _poseB.resize(_bones.size());
    // The weight of _next: 0.1 seconds into a 0.4 second fade gives 0.25.
    float w = blending ? Mathf::Clamp01(_transitionElapsed / _transitionDuration) : 0.0f;
    for (size_t i = 0; i < _bones.size(); ++i) {
        GameObject* object = _bones[i].object.Get();
        // A destroyed object is skipped but its slot stays, because the bindings address bones by
        // position.
        if (!object) continue;
        Transform& tr = object->transform();
        const PoseSample& a = _poseA[i];
        if (!blending) {
            // Channels the clip does not animate are not written, so they keep what they last
            // held.
            if (a.hasPosition) tr.SetLocalPosition(a.position);
            if (a.hasRotation) tr.SetLocalRotation(a.rotation);
            if (a.hasScale) tr.SetLocalScale(a.scale);
            continue;
        }
        const PoseSample& b = _poseB[i];
        const BoundBone& rest = _bones[i];
        // A channel animated on one side only blends with the rest value instead of jumping. If
        // just the current clip moves x to 4 and x rests at 0, a weight of 0.25 gives 3.
        if (a.hasPosition || b.hasPosition)
            tr.SetLocalPosition(Vector3::Lerp(a.hasPosition ? a.position : rest.restPosition,
                                              b.hasPosition ? b.position : rest.restPosition, w));
        if (a.hasRotation || b.hasRotation)
            tr.SetLocalRotation(Quaternion::Slerp(a.hasRotation ? a.rotation : rest.restRotation,
                                                  b.hasRotation ? b.rotation : rest.restRotation, w));
        if (a.hasScale || b.hasScale)
            tr.SetLocalScale(Vector3::Lerp(a.hasScale ? a.scale : rest.restScale,
                                           b.hasScale ? b.scale : rest.restScale, w));
    }
}

}  // namespace Engine
