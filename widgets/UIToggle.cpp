/*
 * Keeps on/off switches and their radio groups consistent through one shared list of the enabled
 * toggles. Clicks and callers go through Set, which applies the group rules and then hands each
 * state change to Apply, where the sprite is updated and onChange runs. Until Start has run, Set
 * only records the starting state, with no group rules and no notification.
 */
#include "widgets/UIToggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIWidget.h"

namespace Widgets {

namespace {
std::vector<UIToggle*>& Toggles() {
    static std::vector<UIToggle*> toggles;
    return toggles;
}
UIToggle*& Current() {
    static UIToggle* current = nullptr;
    return current;
}
}  // namespace

void UIToggle::RegisterMembers(Engine::TypeInfo<UIToggle>& t) {
    t.Field("value", &UIToggle::_startsActive);
    t.Field("group", &UIToggle::_group);
    t.Field("optionCanBeNone", &UIToggle::_optionCanBeNone);
    t.Field("activeSprite", &UIToggle::_activeSprite);
    t.Field("onChange", &UIToggle::onChange);
    t.Method("Set", &UIToggle::SetValue);
}

UIToggle* UIToggle::current() {
    return Current();
}

// Searches enabled toggles only, in the order they were enabled, and returns the first match.
UIToggle* UIToggle::GetActiveToggle(int group) {
    for (UIToggle* t : Toggles())
        if (t->_group == group && t->_value) return t;
    return nullptr;
}

void UIToggle::SetActiveSprite(UIWidget* sprite) {
    _activeSprite = sprite;
    ShowState();
}

void UIToggle::ShowState() {
    if (UIWidget* sprite = _activeSprite.Get()) sprite->SetAlpha(_value ? 1.0f : 0.0f);
}

void UIToggle::Set(bool state, bool notify) {
    if (!_started) {
        // Before Start the template's starting state is being replaced.
        _startsActive = state;
        _value = state;
        ShowState();
        return;
    }
    if (state == _value) return;
    if (!state && _group > 0 && !_optionCanBeNone && GetActiveToggle(_group) == this) {
        // The last toggle that is on in its group stays on.
        return;
    }
    if (state && _group > 0) {
        // Loops over a copy, because onChange handlers run inside Apply and may enable or disable
        // toggles, which changes the shared list. The others go off first, so their handlers run
        // before this toggle is on.
        for (UIToggle* other : std::vector<UIToggle*>(Toggles()))
            if (other != this && other->_group == _group && other->_value) other->Apply(false, notify);
    }
    Apply(state, notify);
}

void UIToggle::Apply(bool state, bool notify) {
    _value = state;
    ShowState();
    if (!notify) return;
    // A handler may set another toggle and so enter Apply again; restoring the previous pointer
    // makes current() right for the outer handler once the inner one returns.
    UIToggle* previous = Current();
    Current() = this;
    EventDelegate::Execute(onChange, state);
    Current() = previous;
}

void UIToggle::OnPointerClick() {
    if (!isActiveAndEnabled()) return;
    // A click cannot turn off a group's toggle that is on, even if a second one in the group is on
    // as well.
    if (_group > 0 && _value && !_optionCanBeNone) return;
    Set(!_value);
}

void UIToggle::Awake() {
    _value = _startsActive;
}

void UIToggle::Start() {
    if (_started) return;
    _started = true;
    // A Set made before Start wrote _startsActive too, so it survives this line.
    _value = _startsActive;
    ShowState();
}

void UIToggle::OnEnable() {
    auto& toggles = Toggles();
    // The search keeps a toggle from being listed twice.
    if (std::find(toggles.begin(), toggles.end(), this) == toggles.end()) toggles.push_back(this);
}

void UIToggle::OnDisable() {
    std::erase(Toggles(), this);
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIToggle)
