/*
 * Keeps the checked flag and the tick sprite in step by calling ShowTick after each change of the
 * flag.
 */
#include "game/interface/account/UICheckBox.h"

#include "engine/core/GameObject.h"

namespace Pawmark::Interface {

void UICheckBox::Awake() {
    // This overwrites the flag, so a toggle made before Awake would be lost.
    _checked = _startingChecked;
    ShowTick();
}

void UICheckBox::CheckBoxClick() {
    _checked = !_checked;
    ShowTick();
}

void UICheckBox::ShowTick() {
    if (Widgets::UISprite* tick = _checkUS.Get()) tick->gameObject()->SetActive(_checked);
}

void UICheckBox::RegisterMembers(Engine::TypeInfo<UICheckBox>& info) {
    info.Field("_checkUS", &UICheckBox::_checkUS)
        .Field("_startingChecked", &UICheckBox::_startingChecked)
        .Method("CheckBoxClick", &UICheckBox::CheckBoxClick);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::UICheckBox)
