/*
 * Runs the terms popup as two separate confirmations that meet in CloseWhenAgreed. The upper one
 * needs a click on each document link, which unlocks that document's check box, and then both
 * boxes ticked. The lower one needs the list to have passed its end position once, which Update
 * watches for. The progress flags only go from false to true, and whichever confirmation comes
 * second stores the agreement and hides the popup.
 */
#include "game/interface/account/AgreeTermPopup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "game/common/BasicConstants.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/account/WebPages.h"

namespace Pawmark::Interface {

namespace {
// A missing sprite is skipped, so it does not hold up the confirmation itself.
void ShowEnabledLook(Widgets::UISprite* look) {
    if (look) look->gameObject()->SetActive(true);
}
}  // namespace

void AgreeTermPopup::Awake() {
    // The enabled looks cover the grey buttons once each confirmation is done.
    if (Widgets::UISprite* top = _normalTopButtonUS.Get()) top->gameObject()->SetActive(false);
    if (Widgets::UISprite* bottom = _normalBottomButtonUS.Get()) bottom->gameObject()->SetActive(false);
}

void AgreeTermPopup::Update() {
    // Once reached, the end stays reached: scrolling back up does not disable the lower button
    // again.
    if (_checkedList) return;
    Widgets::UIScrollView* list = _scrollView.Get();
    // The comparison is strict: a local y of 210 is not yet the end, 210.5 is.
    if (list && list->transform().localPosition().y > kListEndPosition) _checkedList = true;
}

void AgreeTermPopup::ServiceClickCallback() {
    // The click alone unlocks the check box; whether the page really opened is not checked.
    _clickedService = true;
    Engine::Application::OpenURL(WebPages::PageUrl(WebPages::kTermsOfServicePath));
}

void AgreeTermPopup::PrivacyClickCallback() {
    _clickedPrivacy = true;
    Engine::Application::OpenURL(WebPages::PageUrl(WebPages::kPrivacyPolicyPath));
}

void AgreeTermPopup::ServiceCheckBoxClickCallback() {
    if (!_clickedService) return;
    if (UICheckBox* box = _sericeUCB.Get()) box->CheckBoxClick();
}

void AgreeTermPopup::PrivacyCheckBoxClickCallback() {
    if (!_clickedPrivacy) return;
    if (UICheckBox* box = _privacyUCB.Get()) box->CheckBoxClick();
}

void AgreeTermPopup::TopDisableButtonClickCallback() {
    UICheckBox* service = _sericeUCB.Get();
    UICheckBox* privacy = _privacyUCB.Get();
    // A missing box counts as unticked, so the upper confirmation cannot be given without both.
    if (!service || !privacy || !service->IsChecked() || !privacy->IsChecked()) return;
    _clickedTopButton = true;
    ShowEnabledLook(_normalTopButtonUS.Get());
    CloseWhenAgreed();
}

void AgreeTermPopup::BottomDisableButtonClickCallback() {
    if (!_checkedList) return;
    _clickedBottomButton = true;
    ShowEnabledLook(_normalBottomButtonUS.Get());
    CloseWhenAgreed();
}

void AgreeTermPopup::CloseWhenAgreed() {
    // Either button's callback ends here, so the first confirmation returns at this check and
    // their order does not matter.
    if (!_clickedTopButton || !_clickedBottomButton) return;
    // LoginUI reads this preference in Awake and opens the popup for any value but 1.
    Engine::PlayerPrefs::SetInt(Common::BasicConstants::PREF_KEY_AGREE_TERM, 1);
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideAgreeTermPopup();
}

void AgreeTermPopup::RegisterMembers(Engine::TypeInfo<AgreeTermPopup>& info) {
    info.Field("_normalTopButtonUS", &AgreeTermPopup::_normalTopButtonUS)
        .Field("_normalBottomButtonUS", &AgreeTermPopup::_normalBottomButtonUS)
        .Field("_sericeUCB", &AgreeTermPopup::_sericeUCB)
        .Field("_privacyUCB", &AgreeTermPopup::_privacyUCB)
        .Field("_scrollView", &AgreeTermPopup::_scrollView)
        .Method("ServiceClickCallback", &AgreeTermPopup::ServiceClickCallback)
        .Method("PrivacyClickCallback", &AgreeTermPopup::PrivacyClickCallback)
        .Method("ServiceCheckBoxClickCallback", &AgreeTermPopup::ServiceCheckBoxClickCallback)
        .Method("PrivacyCheckBoxClickCallback", &AgreeTermPopup::PrivacyCheckBoxClickCallback)
        .Method("TopDisableButtonClickCallback", &AgreeTermPopup::TopDisableButtonClickCallback)
        .Method("BottomDisableButtonClickCallback", &AgreeTermPopup::BottomDisableButtonClickCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::AgreeTermPopup)
