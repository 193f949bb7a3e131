/*
 * Moves a panel's object toward a target a little each frame and shifts the panel's clip offset
 * the opposite way. Begin finds or adds the component and enables it, Update feeds Advance with
 * unscaled time, and Advance switches the component off on arrival. Being enabled is what marks a
 * glide as running.
 */
#include "widgets/SpringPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIPanel.h"

namespace Widgets {

void SpringPanel::RegisterMembers(Engine::TypeInfo<SpringPanel>& t) {
    t.Field("target", &SpringPanel::_target);
    t.Field("strength", &SpringPanel::_strength);
}

// Reuses the object's existing spring, so a second call redirects the glide and drops the earlier
// onFinished. Set a new callback after this returns.
SpringPanel* SpringPanel::Begin(Engine::GameObject* object, Engine::Vector3 localPosition, float strength) {
    if (!object) return nullptr;
    SpringPanel* spring = object->GetComponent<SpringPanel>();
    if (!spring) spring = object->AddComponent<SpringPanel>();
    spring->_target = localPosition;
    spring->_strength = strength;
    spring->onFinished = nullptr;
    spring->SetEnabled(true);
    return spring;
}

void SpringPanel::Stop(Engine::GameObject* object) {
    if (!object) return;
    if (SpringPanel* spring = object->GetComponent<SpringPanel>()) spring->SetEnabled(false);
}

void SpringPanel::Advance(float dt) {
    if (dt <= 0.0f) return;
    Engine::Transform& t = transform();
    const Engine::Vector3 before = t.localPosition();
    // Exponential approach: the same path whatever the frame rate.
    const float k = 1.0f - std::exp(-_strength * dt);
    // With strength 10 and a step of 0.1 s, k is about 0.63, so 100 units of distance shrink to
    // about 37.
    Engine::Vector3 after = before + (_target - before) * k;
    bool arrived = false;
    // The limit is a squared length: closer than 0.1 units snaps to the target, which the
    // exponential curve alone would only approach.
    if ((after - _target).sqrMagnitude() < 0.01f) {
        after = _target;
        arrived = true;
    }
    t.SetLocalPosition(after);
    if (UIPanel* panel = GetComponent<UIPanel>(); panel && panel->hasClipRegion()) {
        const Engine::Vector3 moved = after - before;
        panel->SetClipOffset(panel->clipOffset() - Engine::Vector2(moved.x, moved.y));
    }
    if (arrived) {
        SetEnabled(false);
        if (onFinished) {
            // The component is already off and the callback is copied, because the callback may
            // call Begin again, which clears onFinished and re-enables the spring.
            auto finished = onFinished;
            finished();
        }
    }
}

void SpringPanel::Update() {
    Advance(Engine::Time::unscaledDeltaTime());
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::SpringPanel)
