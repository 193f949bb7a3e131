#pragma once

#include "engine/core/math/Vector2.h"

namespace Engine {
class GameObject;
}

namespace Widgets {

// What the event system tells the object under the pointer. Toolkit components (and any game
// component that wants drag deltas) implement it next to Engine::Component; components without it
// receive the same events by name through their method table: "OnPress" (bool), "OnClick",
// "OnHover" (bool), "OnSelect" (bool), "OnDragStart", "OnDragEnd", "OnDrop" (the dropped object),
// "OnScroll" (float). Deltas are in screen pixels.
class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;

    virtual void OnPointerPress(bool /*pressed*/) {}
    virtual void OnPointerClick() {}
    virtual void OnPointerHover(bool /*hovered*/) {}
    virtual void OnPointerSelect(bool /*selected*/) {}
    virtual void OnPointerDragStart() {}
    virtual void OnPointerDrag(Engine::Vector2 /*delta*/) {}
    virtual void OnPointerDragEnd() {}
    // The dragged object entered or left this one.
    virtual void OnPointerDragOver(Engine::GameObject* /*dragged*/) {}
    virtual void OnPointerDragOut(Engine::GameObject* /*dragged*/) {}
    virtual void OnPointerDrop(Engine::GameObject* /*dropped*/) {}
    virtual void OnPointerScroll(float /*delta*/) {}
};

}  // namespace Widgets
