#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

// Dragging this widget moves a target object (its own by default) with the pointer, scaled per
// axis by dragMovement ((0, 1, 0): up and down only), as a slide-up drawer is pulled. onRelease
// runs when the drag ends.
class UIDragObject : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIDragObject>& t);

    std::vector<EventDelegate> onRelease;

    Engine::GameObject* target() const;
    void SetTarget(Engine::GameObject* target) { _target = target; }
    Engine::Vector3 dragMovement() const { return _dragMovement; }
    void SetDragMovement(Engine::Vector3 movement) { _dragMovement = movement; }
    bool isDragging() const { return _dragging; }

    void OnPointerDragStart() override;
    void OnPointerDrag(Engine::Vector2 delta) override;
    void OnPointerDragEnd() override;

private:
    Engine::Ref<Engine::GameObject> _target;
    Engine::Vector3 _dragMovement{1.0f, 1.0f, 0.0f};
    bool _dragging = false;
};

}  // namespace Widgets
