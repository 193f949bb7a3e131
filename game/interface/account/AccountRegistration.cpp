/*
 * Makes one RegisterComponent call for each account component whose header is included here, among
 * them the check box that the terms popup uses.
 */
#include "game/interface/account/AccountRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/interface/account/AgreeTermPopup.h"
#include "game/interface/account/LogOutConfirmPopup.h"
#include "game/interface/account/LoginPopup.h"
#include "game/interface/account/LoginUI.h"
#include "game/interface/account/SignOutConfirmPopup.h"
#include "game/interface/account/SignUpPopup.h"
#include "game/interface/account/SignUpWarningPopup.h"
#include "game/interface/account/UICheckBox.h"

namespace Pawmark::Interface {

// The types are named by hand: a component added to the account screens is not covered by this
// call until it has a line here.
void AccountRegistration::RegisterAll() {
    Engine::RegisterComponent<LoginUI>();
    Engine::RegisterComponent<AgreeTermPopup>();
    Engine::RegisterComponent<LoginPopup>();
    Engine::RegisterComponent<SignUpPopup>();
    Engine::RegisterComponent<SignUpWarningPopup>();
    Engine::RegisterComponent<LogOutConfirmPopup>();
    Engine::RegisterComponent<SignOutConfirmPopup>();
    Engine::RegisterComponent<UICheckBox>();
}

}  // namespace Pawmark::Interface
