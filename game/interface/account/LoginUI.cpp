/*
 * Decides from the stored account files what the login panel offers, and forwards its buttons.
 * Awake draws the panel and asks for the terms. A start tap hands the stored account to the login
 * processor, while the other two buttons open their popups through the interface manager.
 */
#include "game/interface/account/LoginUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/common/BasicConstants.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/account/AccountFiles.h"
#include "game/processor/LoginProcessor.h"

namespace Pawmark::Interface {

namespace {
void ShowWidget(Widgets::UIWidget* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}
}  // namespace

void LoginUI::Awake() {
    UpdateUI();
    // The default of 0 makes a device with no stored answer count as not agreed; AgreeTermPopup
    // stores the 1.
    if (Engine::PlayerPrefs::GetInt(Common::BasicConstants::PREF_KEY_AGREE_TERM, 0) != 1) {
        if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowAgreeTermPopup();
    }
}

// Nothing is cached: each call reads the files, so calling this after they change is enough to
// refresh the panel.
void LoginUI::UpdateUI() {
    const bool hasAccount = AccountFiles::Read().has_value();
    // The two widgets get opposite states, and an incomplete pair of files leads to the buttons.
    ShowWidget(_loginTextUW.Get(), hasAccount);
    ShowWidget(_buttonGroupUW.Get(), !hasAccount);
}

void LoginUI::StartClickCallback() {
    // The files are read again: they may have changed since the panel was drawn.
    std::optional<AccountFiles::Account> account = AccountFiles::Read();
    // The account has gone since the last draw, so the panel is redrawn with the buttons and no
    // login is sent.
    if (!account) {
        UpdateUI();
        return;
    }
    if (Processor::LoginProcessor* login = Processor::LoginProcessor::Instance()) {
        login->RequestAutoLogin(account->userId, account->privateKey);
    }
}

void LoginUI::LoginClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowLoginPopup();
}

void LoginUI::SignUpClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowSignUpPopup();
}

void LoginUI::RegisterMembers(Engine::TypeInfo<LoginUI>& info) {
    info.Field("_loginTextUW", &LoginUI::_loginTextUW)
        .Field("_buttonGroupUW", &LoginUI::_buttonGroupUW)
        .Method("UpdateUI", &LoginUI::UpdateUI)
        .Method("StartClickCallback", &LoginUI::StartClickCallback)
        .Method("LoginClickCallback", &LoginUI::LoginClickCallback)
        .Method("SignUpClickCallback", &LoginUI::SignUpClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::LoginUI)
