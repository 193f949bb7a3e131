#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

// A check box: a tick sprite shown exactly while the box is checked. The template sets the starting
// state; a click toggles it.
class UICheckBox : public Engine::Component {
public:
    bool IsChecked() const { return _checked; }
    void CheckBoxClick();

    static void RegisterMembers(Engine::TypeInfo<UICheckBox>& info);

protected:
    void Awake() override;

private:
    void ShowTick();

    Engine::Ref<Widgets::UISprite> _checkUS;
    bool _startingChecked = false;
    bool _checked = false;
};

}  // namespace Pawmark::Interface
