#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UIWidget.h"

namespace Pawmark::Interface {

// The title screen's login panel: the start text when the device holds an account (tapping it logs
// in with that account), else the login and sign-up buttons. Opens the terms popup until the player
// has agreed to the terms.
class LoginUI : public Engine::Component {
public:
    // Chooses between the start text and the button group from the account files.
    void UpdateUI();

    void StartClickCallback();
    void LoginClickCallback();
    void SignUpClickCallback();

    static void RegisterMembers(Engine::TypeInfo<LoginUI>& info);

protected:
    void Awake() override;

private:
    Engine::Ref<Widgets::UIWidget> _loginTextUW;
    Engine::Ref<Widgets::UIWidget> _buttonGroupUW;
};

}  // namespace Pawmark::Interface
