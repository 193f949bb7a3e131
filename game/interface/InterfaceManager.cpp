/*
 * Puts popups and the request spinner on screen by building each from a template path under the
 * scene's widget root and remembering it in a slot. Show calls go through ShowUI, which empties
 * the slot before filling it, and hide calls go through HideUI, so a slot refers to one popup at
 * most. A popup's own Init runs after ShowUI has succeeded, because only then does the slot hold
 * an object. The spinner also has a set of request keys, which is kept apart from its slot.
 */
#include "game/interface/InterfaceManager.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "game/common/ModalessType.h"
#include "game/common/RefusalLog.h"
#include "game/interface/ModalessPopup.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/interface/NetworkTimeOutNotice.h"
#include "game/interface/SpinnerUI.h"
#include "game/language/LanguageManager.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UITexture.h"
#include "widgets/UITools.h"

namespace Pawmark::Interface {

namespace {
constexpr std::string_view kUIRootName = "UI Root";
constexpr std::string_view kModalessPopupPath = "Prefabs/Interface/Popup/ModalessPopup";
constexpr std::string_view kQuitModalessPopupPath = "Prefabs/Interface/Popup/QuitModalessPopup";
constexpr std::string_view kNetworkErrorPopupPath = "Prefabs/Interface/Popup/NetworkErrorPopup";
constexpr std::string_view kBackgroundDimPopupPath = "Prefabs/Interface/Popup/BackgroundDimPopup";
constexpr std::string_view kSpinnerPath = "Prefabs/Interface/Spinner";
}  // namespace

void InterfaceManager::Awake() {
    Manager::Awake();
    NetworkTimeOutNotice::Install();
}

// The manager outlives scenes but the root does not, so a destroyed root is searched for again by
// name. When the scene has none, the result is null and the next call searches again.
Engine::GameObject* InterfaceManager::FindUIRoot() {
    if (Engine::GameObject* cached = _uiRoot.Get(); cached && !cached->IsDestroyed()) return cached;
    _uiRoot = Engine::GameObject::Find(kUIRootName);
    return _uiRoot.Get();
}

bool InterfaceManager::ShowUI(Engine::Ref<Engine::GameObject>& slot, std::string_view templatePath) {
    Engine::GameObject* root = FindUIRoot();
    if (!root) {
        Common::RefusalLog::Missing("the widget root \"UI Root\"", "showing " + std::string(templatePath));
        return false;
    }
    // Runs after the root check, so a missing root leaves an open popup alone. A template that
    // fails to load, however, leaves the slot empty with the old popup gone.
    HideUI(slot);
    Engine::GameObject* popup = Widgets::UITools::AddChild(root, templatePath);
    if (!popup) {
        Common::RefusalLog::Missing("its template", "showing " + std::string(templatePath));
        return false;
    }
    slot = popup;
    return true;
}

void InterfaceManager::HideUI(Engine::Ref<Engine::GameObject>& slot) {
    if (Engine::GameObject* popup = slot.Get()) Engine::GameObject::Destroy(popup);
    slot.Reset();
}

void InterfaceManager::ShowModalessPopup(const std::string& text) {
    if (!ShowUI(_modalessPopup, kModalessPopupPath)) return;
    // A template without this component still shows, just without the given text.
    if (auto* popup = _modalessPopup->GetComponent<ModalessPopup>())
        popup->Init(Common::ModalessType::BASIC, text);
}

void InterfaceManager::ShowModalessLanguagePopup(int32_t index) {
    std::string text;
    // Without a language manager the notice still opens, with an empty text.
    if (auto* language = Language::LanguageManager::Instance()) text = language->GetLanguageString(index);
    ShowModalessPopup(text);
}

void InterfaceManager::HideModalessPopup() {
    HideUI(_modalessPopup);
}

void InterfaceManager::ShowQuitModalessPopup() {
    if (!ShowUI(_quitModalessPopup, kQuitModalessPopupPath)) return;
    if (auto* popup = _quitModalessPopup->GetComponent<ModalessPopup>())
        popup->Init(Common::ModalessType::QUIT);
}

void InterfaceManager::HideQuitModalessPopup() {
    HideUI(_quitModalessPopup);
}

void InterfaceManager::ShowNetworkErrorPopup(int32_t errorCode) {
    if (!ShowUI(_networkErrorPopup, kNetworkErrorPopupPath)) return;
    if (auto* popup = _networkErrorPopup->GetComponent<NetworkErrorPopup>()) popup->Init(errorCode);
}

void InterfaceManager::HideNetworkErrorPopup() {
    HideUI(_networkErrorPopup);
}

void InterfaceManager::ShowBackgroundDimPopup() {
    ShowUI(_backgroundDimPopup, kBackgroundDimPopupPath);
}

void InterfaceManager::HideBackgroundDimPopup() {
    HideUI(_backgroundDimPopup);
}

void InterfaceManager::ShowSpinner(int32_t requestType) {
    ShowUI(_spinner, kSpinnerPath);
    // The key is recorded even if no spinner could be shown, and a repeated key is held once.
    // After showing 3 and 5, hiding 3 leaves {5} and the spinner stays; hiding 5 then removes it.
    _spinnerKeySet.insert(requestType);
}

void InterfaceManager::HideSpinner(int32_t requestType) {
    _spinnerKeySet.erase(requestType);
    if (_spinnerKeySet.empty()) HideUI(_spinner);
}

void InterfaceManager::HideSpinner() {
    HideUI(_spinner);
}

void InterfaceManager::ClearSpinnerKeySet() {
    // A key left by an abandoned request would hold up later spinners: with 3 left over, showing
    // and then hiding 5 leaves {3}, so the spinner stays.
    _spinnerKeySet.clear();
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::InterfaceManager)
// The popups' own components are named only by their templates; registering them with the manager
// keeps them in every program that uses it (a static library drops objects nothing refers to).
ENGINE_REGISTER_COMPONENT(Pawmark::Interface::ModalessPopup)
ENGINE_REGISTER_COMPONENT(Pawmark::Interface::NetworkErrorPopup)
ENGINE_REGISTER_COMPONENT(Pawmark::Interface::SpinnerUI)
// The toolkit classes the interface templates are made of, for the same reason.
ENGINE_REGISTER_COMPONENT(Widgets::UIPanel)
ENGINE_REGISTER_COMPONENT(Widgets::UILabel)
ENGINE_REGISTER_COMPONENT(Widgets::UITexture)
ENGINE_REGISTER_COMPONENT(Widgets::UIButton)
