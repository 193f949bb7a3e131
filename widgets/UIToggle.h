#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Widgets {

class UIWidget;

// An on/off switch. A click flips it; toggles sharing a group number above 0 form a radio group
// in which turning one on turns the others off (and the one that is on stays on unless
// optionCanBeNone). The active sprite is shown (alpha 1) exactly while it is on. onChange runs
// after every change with the new state as its argument.
class UIToggle : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIToggle>& t);

    // The toggle whose onChange is running (null otherwise).
    static UIToggle* current();
    // The toggle of a group that is on, or null.
    static UIToggle* GetActiveToggle(int group);

    std::vector<EventDelegate> onChange;

    bool value() const { return _value; }
    // Changes the state; onChange runs when it changed and notify is set.
    void Set(bool state, bool notify = true);
    void SetValue(bool state) { Set(state); }
    int group() const { return _group; }
    void SetGroup(int group) { _group = group; }
    bool optionCanBeNone() const { return _optionCanBeNone; }
    UIWidget* activeSprite() const { return _activeSprite.Get(); }
    void SetActiveSprite(UIWidget* sprite);

    void OnPointerClick() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowState();
    // Changes the state without the group rules.
    void Apply(bool state, bool notify);

    bool _startsActive = false;
    int _group = 0;
    bool _optionCanBeNone = false;
    Engine::Ref<UIWidget> _activeSprite;
    bool _value = false;
    bool _started = false;
};

}  // namespace Widgets
