#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

// Glides a panel's object to a local position, slowing as it nears it, while keeping the panel's
// clip offset in step so that the visible window stays where it is (the content moves under it).
// Scroll views spring back with it; page strips snap to a page. Runs on unscaled time, so a paused
// game still scrolls. Disabling it stops the glide where it is.
class SpringPanel : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<SpringPanel>& t);

    // Starts (or redirects) the glide of `object`'s panel to `localPosition`.
    static SpringPanel* Begin(Engine::GameObject* object, Engine::Vector3 localPosition, float strength);
    // Stops the glide of `object`, if any.
    static void Stop(Engine::GameObject* object);

    Engine::Vector3 target() const { return _target; }
    float strength() const { return _strength; }
    // Runs once when the glide arrives.
    std::function<void()> onFinished;

    // One step of the glide (Update calls it with the frame's unscaled time).
    void Advance(float deltaSeconds);

protected:
    void Update() override;

private:
    Engine::Vector3 _target;
    float _strength = 10.0f;
};

}  // namespace Widgets
