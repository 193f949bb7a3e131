#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Animator;
template <class T>
class TypeInfo;
}  // namespace Engine

namespace Pawmark::Components {

// The game's handle on a model's animation player: plays states by name, fires triggers after
// clearing every other one, and answers which state plays. Takes the object's Animator when it
// wakes, adding one when there is none.
class SpriteAnimator : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<SpriteAnimator>& t);

    // False without an animation player; otherwise assigns the controller at path (none when it
    // does not load) and answers true.
    bool SetAnimatorController(const std::string& path);

    void playAnimation(const std::string& stateName);
    void playAnimation(const std::string& name, int value);
    void playAnimation(const std::string& id, bool value);
    void playAnimation(int stateNameHash);
    void TriggerAnimation(const std::string& triggerName);
    // Resets, as a trigger, every parameter the current controller declares.
    void ClearTrigger();
    void StopAnimation();
    bool IsCurrentAnimation(const std::string& stateName) const;

    Engine::Animator* animator() const { return _animator.Get(); }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Pawmark::Components
