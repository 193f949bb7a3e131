/*
 * Passes animation requests on to a single Animator, which Awake finds or adds and keeps in a Ref.
 * While that Ref yields nothing, commands do nothing and queries answer false. Starting a state by
 * name and firing a trigger both go through ClearTrigger first; the remaining calls reach the
 * Animator directly.
 */
#include "game/character/SpriteAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Components {

void SpriteAnimator::RegisterMembers(Engine::TypeInfo<SpriteAnimator>& t) {
    // The cast picks the one-string overload; the bare member name would be ambiguous among the
    // four playAnimation overloads.
    t.Method("playAnimation",
             static_cast<void (SpriteAnimator::*)(const std::string&)>(&SpriteAnimator::playAnimation))
        .Method("TriggerAnimation", &SpriteAnimator::TriggerAnimation)
        .Method("StopAnimation", &SpriteAnimator::StopAnimation);
}

void SpriteAnimator::Awake() {
    Engine::Animator* animator = gameObject()->GetComponent<Engine::Animator>();
    if (!animator) animator = gameObject()->AddComponent<Engine::Animator>();
    _animator = animator;
}

bool SpriteAnimator::SetAnimatorController(const std::string& path) {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return false;
    animator->SetRuntimeAnimatorController(Engine::Resources::Load<Engine::AnimatorController>(path));
    return true;
}

void SpriteAnimator::playAnimation(const std::string& stateName) {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // A trigger still waiting from an earlier request could otherwise pull the animator out of the
    // state started below.
    ClearTrigger();
    animator->Play(stateName);
}

// The two-argument overloads write a controller parameter and start no state themselves; what then
// plays depends on the controller's transitions.
void SpriteAnimator::playAnimation(const std::string& name, int value) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetInteger(name, value);
}

void SpriteAnimator::playAnimation(const std::string& id, bool value) {
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(id, value);
}

// Unlike the overload taking a name, this one leaves waiting triggers as they are.
void SpriteAnimator::playAnimation(int stateNameHash) {
    if (Engine::Animator* animator = _animator.Get()) animator->Play(stateNameHash);
}

void SpriteAnimator::TriggerAnimation(const std::string& triggerName) {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    // Must come before SetTrigger: in the opposite order the new trigger would be reset along with
    // the old ones.
    ClearTrigger();
    animator->SetTrigger(triggerName);
}

void SpriteAnimator::ClearTrigger() {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    const auto& controller = animator->runtimeAnimatorController();
    // The trigger names come from the controller, so without one there is nothing to walk.
    if (!controller) return;
    for (const Engine::AnimatorParameter& parameter : controller->parameters())
        animator->ResetTrigger(parameter.name);
}

void SpriteAnimator::StopAnimation() {
    if (Engine::Animator* animator = _animator.Get()) animator->Stop();
}

bool SpriteAnimator::IsCurrentAnimation(const std::string& stateName) const {
    const Engine::Animator* animator = _animator.Get();
    return animator && animator->currentStateName() == stateName;
}

}  // namespace Pawmark::Components

ENGINE_REGISTER_COMPONENT(Pawmark::Components::SpriteAnimator)
