#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {

// Turns the pointer events of its object into delegate lists, set in a template or from code:
//     EventDelegate::Add(UIEventListener::Get(go)->onClick, EventDelegate([] { ... }));
// Handlers with an argument get: onPress and onHover and onSelect the state (bool), onDrop the
// dropped object, onScroll the wheel delta (float), onDrag the delta as a JSON pair [x, y].
class UIEventListener : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIEventListener>& t);

    // The listener of an object, added when it has none.
    static UIEventListener* Get(Engine::GameObject* object);

    std::vector<EventDelegate> onClick;
    std::vector<EventDelegate> onPress;    // press and release, with the state
    std::vector<EventDelegate> onRelease;  // release only
    std::vector<EventDelegate> onHover;
    std::vector<EventDelegate> onSelect;
    std::vector<EventDelegate> onDragStart;
    std::vector<EventDelegate> onDrag;
    std::vector<EventDelegate> onDragEnd;
    std::vector<EventDelegate> onDrop;
    std::vector<EventDelegate> onScroll;

    void OnPointerPress(bool pressed) override;
    void OnPointerClick() override;
    void OnPointerHover(bool hovered) override;
    void OnPointerSelect(bool selected) override;
    void OnPointerDragStart() override;
    void OnPointerDrag(Engine::Vector2 delta) override;
    void OnPointerDragEnd() override;
    void OnPointerDrop(Engine::GameObject* dropped) override;
    void OnPointerScroll(float delta) override;
};

}  // namespace Widgets
