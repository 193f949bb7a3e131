/*
 * Moves a target object along with pointer drags. The drag start sets a flag, each delta is turned
 * into a step in the target's parent space, and the drag end clears the flag and runs onRelease.
 * Deltas and ends without a preceding start are ignored.
 */
#include "widgets/UIDragObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIRoot.h"

namespace Widgets {

void UIDragObject::RegisterMembers(Engine::TypeInfo<UIDragObject>& t) {
    t.Field("target", &UIDragObject::_target);
    t.Field("dragMovement", &UIDragObject::_dragMovement);
    t.Field("onRelease", &UIDragObject::onRelease);
}

Engine::GameObject* UIDragObject::target() const {
    if (Engine::GameObject* t = _target.Get()) return t;
    return gameObject();
}

void UIDragObject::OnPointerDragStart() {
    _dragging = true;
}

void UIDragObject::OnPointerDrag(Engine::Vector2 delta) {
    if (!_dragging) return;
    Engine::GameObject* moved = target();
    const UIRoot* root = UIRoot::FindFor(moved);
    Engine::Vector3 local(delta.x, delta.y, 0.0f);
    if (root) {
        // ScreenToWorld maps points, not distances, so the delta is the difference of two mapped
        // points, which cancels any constant offset. With dragMovement (0, 1, 0) a local delta of
        // (5, 8, 0) becomes a step of (0, 8, 0).
        const Engine::Vector3 a = root->ScreenToWorld(Engine::Vector2());
        const Engine::Vector3 b = root->ScreenToWorld(delta);
        if (const Engine::GameObject* parent = moved->parent())
            local =
                parent->transform().InverseTransformPoint(b) - parent->transform().InverseTransformPoint(a);
        else
            local = b - a;
    }
    const Engine::Vector3 step(local.x * _dragMovement.x, local.y * _dragMovement.y,
                               local.z * _dragMovement.z);
    moved->transform().SetLocalPosition(moved->transform().localPosition() + step);
}

void UIDragObject::OnPointerDragEnd() {
    if (!_dragging) return;
    // Cleared before the delegates run, so a handler that asks isDragging gets false.
    _dragging = false;
    EventDelegate::Execute(onRelease);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIDragObject)
