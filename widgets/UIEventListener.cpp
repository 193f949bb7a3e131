/*
 * Relays pointer events to public delegate lists, so other code can react to an object without
 * deriving a component. Get finds or adds the listener, callers fill its lists, and the OnPointer
 * overrides run the matching list with the event's argument, if it has one.
 */
#include "widgets/UIEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

void UIEventListener::RegisterMembers(Engine::TypeInfo<UIEventListener>& t) {
    t.Field("onClick", &UIEventListener::onClick);
    t.Field("onPress", &UIEventListener::onPress);
    t.Field("onRelease", &UIEventListener::onRelease);
    t.Field("onHover", &UIEventListener::onHover);
    t.Field("onSelect", &UIEventListener::onSelect);
    t.Field("onDragStart", &UIEventListener::onDragStart);
    t.Field("onDrag", &UIEventListener::onDrag);
    t.Field("onDragEnd", &UIEventListener::onDragEnd);
    t.Field("onDrop", &UIEventListener::onDrop);
    t.Field("onScroll", &UIEventListener::onScroll);
}

// Returns null only for a null object when adding succeeds; a second call finds the listener added
// by the first, so handlers from different callers share the same lists.
UIEventListener* UIEventListener::Get(Engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* listener = object->GetComponent<UIEventListener>()) return listener;
    return object->AddComponent<UIEventListener>();
}

// A release runs two lists: onPress with false, then onRelease without an argument. A press runs
// onPress alone.
void UIEventListener::OnPointerPress(bool pressed) {
    EventDelegate::Execute(onPress, pressed);
    if (!pressed) EventDelegate::Execute(onRelease);
}
void UIEventListener::OnPointerClick() {
    EventDelegate::Execute(onClick);
}
void UIEventListener::OnPointerHover(bool hovered) {
    EventDelegate::Execute(onHover, hovered);
}
void UIEventListener::OnPointerSelect(bool selected) {
    EventDelegate::Execute(onSelect, selected);
}
void UIEventListener::OnPointerDragStart() {
    EventDelegate::Execute(onDragStart);
}

void UIEventListener::OnPointerDrag(Engine::Vector2 delta) {
    // Drags can arrive often, so the JSON pair is not built when nobody listens.
    if (onDrag.empty()) return;
    Engine::JsonValue pair = Engine::JsonValue::MakeArray();
    pair.Add(static_cast<double>(delta.x));
    pair.Add(static_cast<double>(delta.y));
    EventDelegate::Execute(onDrag, Engine::MethodArg(std::move(pair)));
}

void UIEventListener::OnPointerDragEnd() {
    EventDelegate::Execute(onDragEnd);
}
void UIEventListener::OnPointerDrop(Engine::GameObject* dropped) {
    EventDelegate::Execute(onDrop, Engine::MethodArg(dropped));
}
void UIEventListener::OnPointerScroll(float delta) {
    EventDelegate::Execute(onScroll, delta);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIEventListener)
