#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

class UIPanel;

enum class Movement { Horizontal, Vertical, Unrestricted };
enum class DragEffect { None, Momentum, MomentumAndSpring };

// A clipped panel whose content the player drags. It sits on the panel's object: dragging moves
// the object and shifts the clip offset the other way, so the window stays and the content
// scrolls. Releasing keeps the drag's momentum, which fades out; content dragged past its end
// is held back (half speed) and springs back on release. Items inside forward their drags with
// UIDragScrollView; a recycling grid tells the view its full content size.
class UIScrollView : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIScrollView>& t);

    Movement movement() const { return _movement; }
    void SetMovement(Movement movement) { _movement = movement; }
    DragEffect dragEffect() const { return _dragEffect; }
    void SetDragEffect(DragEffect effect) { _dragEffect = effect; }
    bool restrictWithinPanel() const { return _restrictWithinPanel; }
    void SetRestrictWithinPanel(bool restrict) { _restrictWithinPanel = restrict; }
    bool disableDragIfFits() const { return _disableDragIfFits; }
    void SetDisableDragIfFits(bool disable) { _disableDragIfFits = disable; }

    bool canMoveHorizontally() const;
    bool canMoveVertically() const;
    bool isDragging() const { return _pressed && _dragStarted; }
    bool isPressed() const { return _pressed; }

    UIPanel* panel() const;

    // The content's extent in the panel's local space; false when there is no content.
    bool GetContentBounds(Engine::Vector2& min, Engine::Vector2& max) const;
    // Replaces the content measurement (a recycling grid knows rows it has not built).
    void SetContentBoundsProvider(std::function<bool(Engine::Vector2& min, Engine::Vector2& max)> provider);

    // Moves the content by a local offset (the clip offset follows).
    void MoveRelative(Engine::Vector3 offset);
    // Pulls the content back inside the view: at once, or with a spring. True when it was outside.
    bool RestrictWithinBounds(bool instant);
    // Puts the content at its start (top, or left) at once.
    void ResetPosition();

    // Movement per second that a release left behind.
    Engine::Vector3 currentMomentum() const { return _momentum; }
    void SetCurrentMomentum(Engine::Vector3 momentum) { _momentum = momentum; }
    void DisableSpring();

    // Pointer events, usually forwarded by UIDragScrollView.
    void Press(bool pressed);
    void Drag(Engine::Vector2 screenDelta);
    void Scroll(float delta);

    void OnPointerPress(bool pressed) override { Press(pressed); }
    void OnPointerDrag(Engine::Vector2 delta) override { Drag(delta); }
    void OnPointerScroll(float delta) override { Scroll(delta); }

    Engine::Event<> onDragStarted;
    Engine::Event<> onDragFinished;
    Engine::Event<> onMomentumMove;
    Engine::Event<> onStoppedMoving;

    // One step of momentum (LateUpdate calls it with the frame's unscaled time).
    void AdvanceMomentum(float deltaSeconds);

protected:
    void LateUpdate() override;

private:
    Engine::Vector3 ScreenDeltaToLocal(Engine::Vector2 screenDelta) const;
    Engine::Vector3 ConstrainOffset() const;
    Engine::Vector3 AllowedAxes(Engine::Vector3 v) const;

    Movement _movement = Movement::Vertical;
    DragEffect _dragEffect = DragEffect::MomentumAndSpring;
    bool _restrictWithinPanel = true;
    bool _disableDragIfFits = false;
    float _momentumAmount = 35.0f;
    float _dampenStrength = 9.0f;
    float _springStrength = 13.0f;
    float _scrollWheelFactor = 0.25f;

    std::function<bool(Engine::Vector2&, Engine::Vector2&)> _boundsProvider;
    Engine::Vector3 _momentum;
    bool _pressed = false;
    bool _dragStarted = false;
    bool _moving = false;
};

}  // namespace Widgets
