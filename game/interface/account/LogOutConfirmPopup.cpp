/*
 * Handles the two answers to the log-out question: confirming clears the local account and loads
 * the title scene, while closing only hides the popup.
 */
#include "game/interface/account/LogOutConfirmPopup.h"

#include "engine/base/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/account/AccountFiles.h"

namespace Pawmark::Interface {

void LogOutConfirmPopup::LogOutClickCallback() {
    if (!AccountFiles::Delete()) Engine::Debug::LogError("log-out: the account files could not be deleted");
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ClearSpinnerKeySet();
    // The scene is loaded last because LoginUI reads the account files in its Awake; with the
    // files gone it offers the login and sign-up buttons.
    Engine::SceneManager::LoadScene("TitleScene");
}

void LogOutConfirmPopup::CloseClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideLogOutConfirmPopup();
}

void LogOutConfirmPopup::RegisterMembers(Engine::TypeInfo<LogOutConfirmPopup>& info) {
    info.Method("LogOutClickCallback", &LogOutConfirmPopup::LogOutClickCallback)
        .Method("CloseClickCallback", &LogOutConfirmPopup::CloseClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::LogOutConfirmPopup)
