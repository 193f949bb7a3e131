#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

enum class DragRestriction { None, Horizontal, Vertical, PressAndHold };

// An item the player can pick up and drop somewhere. A drag of the item (past the event system's
// threshold, and in the allowed direction or after the hold delay) starts dragging it, or a clone
// built from cloneTemplate when cloneOnDrag is set; the dragged object follows the pointer and the
// object under the pointer at the release, usually a UIDragDropSurface, is its drop target. By
// default a dropped clone is destroyed and a dropped item goes back to where it was picked up;
// derived items override the OnDragDrop steps to do what the game wants.
// Drags in a refused direction go to the scroll view the item sits in, if any.
class UIDragDropItem : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIDragDropItem>& t);

    DragRestriction restriction() const { return _restriction; }
    void SetRestriction(DragRestriction restriction) { _restriction = restriction; }
    bool cloneOnDrag() const { return _cloneOnDrag; }
    void SetCloneOnDrag(bool clone) { _cloneOnDrag = clone; }
    const std::string& cloneTemplate() const { return _cloneTemplate; }
    void SetCloneTemplate(std::string path) { _cloneTemplate = std::move(path); }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    bool isDragging() const { return _dragging; }
    // True for the clone that a cloneOnDrag item made.
    bool isClone() const { return _isClone; }

    void OnPointerPress(bool pressed) override;
    void OnPointerDragStart() override;
    void OnPointerDrag(Engine::Vector2 delta) override;
    void OnPointerDragEnd() override;

protected:
    // The object to drag instead of this one (cloneOnDrag); null drags this item itself.
    virtual Engine::GameObject* CreateDragClone();
    virtual void OnDragDropStart() {}
    // Moves the dragged object by a delta in its parent's space.
    virtual void OnDragDropMove(Engine::Vector3 localDelta);
    // The drop: `surface` is the object under the pointer (null when nothing is there).
    virtual void OnDragDropRelease(Engine::GameObject* surface);
    virtual void OnDragDropEnd() {}

private:
    void BeginDrag();
    Engine::Vector3 ScreenDeltaToParent(Engine::Vector2 delta) const;

    DragRestriction _restriction = DragRestriction::None;
    bool _cloneOnDrag = false;
    std::string _cloneTemplate;
    float _pressAndHoldDelay = 1.0f;
    bool _interactable = true;

    bool _dragging = false;
    bool _isClone = false;
    bool _forwardToScrollView = false;
    float _pressTime = 0.0f;
    Engine::Ref<Engine::GameObject> _startParent;
    Engine::Vector3 _startPosition;
};

}  // namespace Widgets
