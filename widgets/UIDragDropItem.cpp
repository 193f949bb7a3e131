/*
 * Turns the pointer events of one press into a drag and drop. The press notes its time, and the
 * drag start then decides between two routes: dragging an object, or passing the movement to the
 * surrounding scroll view. The _dragging and _forwardToScrollView flags carry that decision to the
 * later drag and end events. When a clone is dragged, the touch is redirected to it, so the
 * clone's own item handles the rest with its own state.
 */
#include "widgets/UIDragDropItem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITools.h"

namespace Widgets {

void UIDragDropItem::RegisterMembers(Engine::TypeInfo<UIDragDropItem>& t) {
    t.Field("restriction", &UIDragDropItem::_restriction);
    t.Field("cloneOnDrag", &UIDragDropItem::_cloneOnDrag);
    t.Field("cloneTemplate", &UIDragDropItem::_cloneTemplate);
    t.Field("pressAndHoldDelay", &UIDragDropItem::_pressAndHoldDelay);
    t.Field("interactable", &UIDragDropItem::_interactable);
}

Engine::Vector3 UIDragDropItem::ScreenDeltaToParent(Engine::Vector2 delta) const {
    const UIRoot* root = UIRoot::FindFor(gameObject());
    if (!root) return {delta.x, delta.y, 0.0f};
    // Converting two points and subtracting them cancels the positions of root and parent, leaving
    // just scale and rotation. If one pixel is one world unit and the parent is scaled by 2, a
    // delta of (10, 0) becomes (5, 0).
    const Engine::Vector3 a = root->ScreenToWorld(Engine::Vector2());
    const Engine::Vector3 b = root->ScreenToWorld(delta);
    const Engine::GameObject* parent = gameObject()->parent();
    if (!parent) return b - a;
    Engine::Vector3 local =
        parent->transform().InverseTransformPoint(b) - parent->transform().InverseTransformPoint(a);
    // Dragging must not change the item's depth.
    local.z = 0.0f;
    return local;
}

void UIDragDropItem::OnPointerPress(bool pressed) {
    if (pressed) {
        _pressTime = Engine::Time::unscaledTime();
        _forwardToScrollView = false;
    }
    // A view on the item's own object is left out here. The release is sent on condition that the
    // view still counts as pressed, because OnPointerDragStart may have released it already.
    if (UIScrollView* view = GetComponentInParent<UIScrollView>();
        view && view->gameObject() != gameObject()) {
        // The view learns of every press so that a refused drag can still scroll it.
        if (pressed)
            view->Press(true);
        else if (view->isPressed())
            view->Press(false);
    }
}

void UIDragDropItem::OnPointerDragStart() {
    if (!_interactable || !isActiveAndEnabled() || _dragging) return;
    MouseOrTouch* touch = UICamera::currentTouch();
    const Engine::Vector2 moved = touch ? touch->totalDelta : Engine::Vector2();
    bool allowed = true;
    // The choice is made once per drag, from the movement so far. Horizontal accepts (12, 5) but
    // refuses (8, 8), as a tie fails both directions. With a hold delay of 1 second, a drag that
    // starts 0.4 seconds after the press is refused, and holding longer afterwards does not change
    // that.
    switch (_restriction) {
        case DragRestriction::None:
            break;
        case DragRestriction::Horizontal:
            allowed = std::fabs(moved.x) > std::fabs(moved.y);
            break;
        case DragRestriction::Vertical:
            allowed = std::fabs(moved.y) > std::fabs(moved.x);
            break;
        case DragRestriction::PressAndHold:
            allowed = Engine::Time::unscaledTime() - _pressTime >= _pressAndHoldDelay;
            break;
    }
    if (!allowed) {
        _forwardToScrollView = true;
        return;
    }
    // The view was pressed along with the item; releasing it first ends its part in this press
    // before the item starts to move.
    if (UIScrollView* view = GetComponentInParent<UIScrollView>(); view && view->isPressed())
        view->Press(false);
    BeginDrag();
}

void UIDragDropItem::BeginDrag() {
    UIDragDropItem* dragged = this;
    // An item that is itself a clone is dragged directly, so picking it up again makes no further
    // copy. If CreateDragClone returns null, this item is dragged instead.
    if (_cloneOnDrag && !_isClone) {
        if (Engine::GameObject* clone = CreateDragClone()) {
            UIDragDropItem* item = clone->GetComponent<UIDragDropItem>();
            if (!item) item = clone->AddComponent<UIDragDropItem>();
            item->_isClone = true;
            dragged = item;
            // The clone takes the drag from here on; the press stays with this item.
            if (MouseOrTouch* touch = UICamera::currentTouch()) touch->dragged = clone;
        }
    }
    dragged->_dragging = true;
    // The pickup place is stored before OnDragDropStart, so an override may move the object to
    // another parent without losing the way back.
    dragged->_startParent = dragged->gameObject()->parent();
    dragged->_startPosition = dragged->transform().localPosition();
    dragged->OnDragDropStart();
}

Engine::GameObject* UIDragDropItem::CreateDragClone() {
    if (_cloneTemplate.empty()) return nullptr;
    Engine::GameObject* clone = UITools::AddChild(gameObject()->parent(), _cloneTemplate);
    // Both objects share a parent, so the same local position puts the clone exactly over the
    // item.
    if (clone) clone->transform().SetLocalPosition(transform().localPosition());
    return clone;
}

void UIDragDropItem::OnPointerDrag(Engine::Vector2 delta) {
    if (_forwardToScrollView) {
        if (UIScrollView* view = GetComponentInParent<UIScrollView>();
            view && view->gameObject() != gameObject())
            view->Drag(delta);
        return;
    }
    if (_dragging) OnDragDropMove(ScreenDeltaToParent(delta));
}

void UIDragDropItem::OnDragDropMove(Engine::Vector3 localDelta) {
    transform().SetLocalPosition(transform().localPosition() + localDelta);
}

void UIDragDropItem::OnPointerDragEnd() {
    // A forwarded drag ends without a drop. The view gets its release through OnPointerPress.
    if (_forwardToScrollView) {
        _forwardToScrollView = false;
        return;
    }
    if (!_dragging) return;
    // Cleared before the two drop steps, so overrides already see isDragging as false.
    _dragging = false;
    MouseOrTouch* touch = UICamera::currentTouch();
    Engine::GameObject* surface = touch ? touch->current.Get() : UICamera::hoveredObject();
    OnDragDropRelease(surface);
    OnDragDropEnd();
}

void UIDragDropItem::OnDragDropRelease(Engine::GameObject*) {
    if (_isClone) {
        Engine::GameObject::Destroy(gameObject());
        return;
    }
    // Back to where it was picked up.
    if (Engine::GameObject* parent = _startParent.Get(); parent && parent != gameObject()->parent())
        gameObject()->SetParent(parent);
    // Applied after the parent is restored, because the stored position is local to that parent.
    // If _startParent is null, the item keeps its present parent and the position counts there.
    transform().SetLocalPosition(_startPosition);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIDragDropItem)
