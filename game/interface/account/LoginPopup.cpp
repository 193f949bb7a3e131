/*
 * Collects an id and a key and passes them to the login processor. OkClickCallback works on the
 * last submitted texts and gets no result back, so the popup stays as it is until
 * UpdateFailLoginUI or a hide call reaches it.
 */
#include "game/interface/account/LoginPopup.h"

#include "engine/core/GameObject.h"
#include "game/interface/InterfaceManager.h"
#include "game/processor/LoginProcessor.h"

namespace Pawmark::Interface {

void LoginPopup::OkClickCallback() {
    // With no id submitted the press does nothing and does not bring up the failure text.
    if (_filterID.empty()) return;
    // The processor itself sends nothing for an empty key.
    if (Processor::LoginProcessor* login = Processor::LoginProcessor::Instance())
        login->Login(_filterID, _filterKey);
}

void LoginPopup::CloseClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideLoginPopup();
}

// Nothing in this class brings the hint back, so the failure text also stays up during later
// attempts.
void LoginPopup::UpdateFailLoginUI() {
    if (Widgets::UILabel* hint = _defaultTextUL.Get()) hint->gameObject()->SetActive(false);
    if (Widgets::UILabel* fail = _failTextUL.Get()) fail->gameObject()->SetActive(true);
}

void LoginPopup::RegisterMembers(Engine::TypeInfo<LoginPopup>& info) {
    info.Field("_defaultTextUL", &LoginPopup::_defaultTextUL)
        .Field("_failTextUL", &LoginPopup::_failTextUL)
        .Method("OkClickCallback", &LoginPopup::OkClickCallback)
        .Method("CloseClickCallback", &LoginPopup::CloseClickCallback)
        .Method("OnIDTextSubmit", &LoginPopup::OnIDTextSubmit)
        .Method("OnKeyTextSubmit", &LoginPopup::OnKeyTextSubmit)
        .Method("OnIDTextChange", &LoginPopup::OnIDTextChange)
        .Method("OnKeyTextChange", &LoginPopup::OnKeyTextChange)
        .Method("UpdateFailLoginUI", &LoginPopup::UpdateFailLoginUI);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::LoginPopup)
