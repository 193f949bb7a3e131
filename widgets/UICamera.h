#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "widgets/MouseOrTouch.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

// The event system of the toolkit. It finds the topmost widget under a pointer (the highest panel
// depth, then the highest widget depth, then the one drawn last) among the event targets under
// every UIRoot, and sends it press, release, click, hover, selection, drag (past a threshold,
// after which the press is no click any more), drop and scroll. An event target is a widget with
// raycastTarget set or a widget whose object has a component that handles events (a
// UIEventHandler, or a method named like an event in its method table).
//
// The engine's input is read once per frame: by a UICamera component (on the interface camera,
// with its useMouse and useTouch choices) or, when the scene has none, by every UIRoot. Tests and
// bots inject pointer events directly with the Inject functions. Mouse events use pointer id -1,
// touches their finger id.
class UICamera : public Engine::Component {
public:
    static constexpr int kMouseId = -1;

    static void RegisterMembers(Engine::TypeInfo<UICamera>& t);

    // Movement in screen pixels after which a press becomes a drag.
    static float mouseDragThreshold();
    static void SetMouseDragThreshold(float pixels);
    static float touchDragThreshold();
    static void SetTouchDragThreshold(float pixels);

    // The topmost event target under a screen point, or null when the point hits no widget.
    static Engine::GameObject* Raycast(Engine::Vector2 screenPos);
    static Engine::GameObject* Raycast(Engine::Vector3 screenPos) {
        return Raycast(Engine::Vector2(screenPos.x, screenPos.y));
    }
    // The object under the pointer at the last pointer event (or Raycast call of the event system).
    static Engine::GameObject* hoveredObject();
    // The object that took the last press (input fields read the keyboard while selected).
    static Engine::GameObject* selectedObject();
    static void SetSelectedObject(Engine::GameObject* object);

    // The pointer whose event is being delivered (null outside event delivery).
    static MouseOrTouch* currentTouch();
    // Makes the current press end without a click (e.g. the press turned into spinning a model).
    static void CancelClick();
    // True while some pointer drags.
    static bool isDragging();

    // Direct pointer events at screen points (pixels from the bottom left).
    static void InjectPress(Engine::Vector2 screenPos, int pointerId = 0);
    static void InjectMove(Engine::Vector2 screenPos, int pointerId = 0);
    static void InjectRelease(Engine::Vector2 screenPos, int pointerId = 0);
    // A release that is no click and no drop (a touch the platform cancelled).
    static void InjectCancel(int pointerId = 0);
    static void InjectScroll(Engine::Vector2 screenPos, float delta);
    // Press and release at one point.
    static void InjectTap(Engine::Vector2 screenPos, int pointerId = 0);

    // Reads Engine::Input (touches, else the mouse, and the scroll wheel); runs once per frame.
    static void ProcessInput(bool useMouse = true, bool useTouch = true);
    // ProcessInput with both mouse and touches, unless an enabled UICamera component reads the
    // input itself (UIRoot calls this every frame).
    static void ProcessInputWithoutCamera();
    // Forgets every pointer, the hovered and the selected object.
    static void Reset();

    // Sends one event to every enabled component of an object. Public for components that forward
    // events (a drag on a list item moves its scroll view).
    static void NotifyPress(Engine::GameObject* target, bool pressed);
    static void NotifyClick(Engine::GameObject* target);
    static void NotifyDrag(Engine::GameObject* target, Engine::Vector2 delta);
    static void NotifyScroll(Engine::GameObject* target, float delta);

    bool useMouse() const { return _useMouse; }
    bool useTouch() const { return _useTouch; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _useMouse = true;
    bool _useTouch = true;
};

}  // namespace Widgets
