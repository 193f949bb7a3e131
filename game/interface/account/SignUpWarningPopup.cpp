/*
 * Both buttons end in the same hide call on the interface manager.
 */
#include "game/interface/account/SignUpWarningPopup.h"

#include "game/interface/InterfaceManager.h"

namespace Pawmark::Interface {

void SignUpWarningPopup::OkClickCallback() {
    // OK adds nothing to closing: no record is kept that the player confirmed the warning.
    CloseClickCallback();
}

void SignUpWarningPopup::CloseClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideSignUpWarningPopup();
}

void SignUpWarningPopup::RegisterMembers(Engine::TypeInfo<SignUpWarningPopup>& info) {
    info.Method("OkClickCallback", &SignUpWarningPopup::OkClickCallback)
        .Method("CloseClickCallback", &SignUpWarningPopup::CloseClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::SignUpWarningPopup)
