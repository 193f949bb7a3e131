/*
 * Sends the unregistration request when the player confirms, and hides the popup on either answer;
 * the outcome of the request is not handled here.
 */
#include "game/interface/account/SignOutConfirmPopup.h"

#include "game/interface/InterfaceManager.h"
#include "game/processor/UserProcessor.h"

namespace Pawmark::Interface {

void SignOutConfirmPopup::SignOutClickCallback() {
    if (Processor::UserProcessor* user = Processor::UserProcessor::Instance()) user->RequestUnregistration();
    // Closing does not wait for the request's outcome, and it happens even when there is no user
    // processor.
    CloseClickCallback();
}

void SignOutConfirmPopup::CloseClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideSignOutConfirmPopup();
}

void SignOutConfirmPopup::RegisterMembers(Engine::TypeInfo<SignOutConfirmPopup>& info) {
    info.Method("SignOutClickCallback", &SignOutConfirmPopup::SignOutClickCallback)
        .Method("CloseClickCallback", &SignOutConfirmPopup::CloseClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::SignOutConfirmPopup)
