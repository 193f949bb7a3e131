#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/Manager.h"
#include "game/common/NetworkProtocolType.h"

namespace Pawmark::Interface {

// The one owner of the game's popups, the request spinner and the network error popup. Every popup
// kind has one slot; showing a kind that is open replaces the open instance with a fresh one made
// from its template under the scene's widget root. The spinner stays up while any request key is
// held in its key set.
class InterfaceManager : public Common::Manager<InterfaceManager> {
public:
    // The manager (Common::Manager): created on first use as an object "InterfaceManager" and kept across
    // scenes.
    static constexpr const char* kObjectName = "InterfaceManager";

    // Creates the popup at templatePath under the widget root "UI Root" and stores it in the slot
    // (an open instance is destroyed first). False, and nothing shown, when the scene has no widget
    // root or the template cannot be loaded.
    bool ShowUI(Engine::Ref<Engine::GameObject>& slot, std::string_view templatePath);
    // Destroys the popup in the slot, if any, and empties the slot.
    void HideUI(Engine::Ref<Engine::GameObject>& slot);

    // A short notice that disappears by itself.
    void ShowModalessPopup(const std::string& text);
    // The same notice with the localised text of a language key.
    void ShowModalessLanguagePopup(int32_t index);
    void HideModalessPopup();
    // The notice shown on the first press of the back key.
    void ShowQuitModalessPopup();
    void HideQuitModalessPopup();
    // The message for a server error code (or -1 for a time-out); its OK button decides where the
    // player goes next.
    void ShowNetworkErrorPopup(int32_t errorCode);
    void HideNetworkErrorPopup();
    // A screen-wide dimming layer under the one-time effects.
    void ShowBackgroundDimPopup();
    void HideBackgroundDimPopup();

    // Shows a fresh spinner and holds it for the request of that protocol number.
    void ShowSpinner(int32_t requestType);
    // Releases the key; the spinner goes when no key is left (also when the key was not held).
    void HideSpinner(int32_t requestType);
    // The same keyed by the request's protocol.
    void ShowSpinner(Common::NetworkProtocolType requestType) {
        ShowSpinner(static_cast<int32_t>(requestType));
    }
    void HideSpinner(Common::NetworkProtocolType requestType) {
        HideSpinner(static_cast<int32_t>(requestType));
    }
    // Destroys the spinner at once and keeps the held keys.
    void HideSpinner();
    // Forgets every held key; the spinner stays as it is.
    void ClearSpinnerKeySet();

    // The keys that still hold the spinner.
    const std::set<int32_t>& SpinnerKeySet() const { return _spinnerKeySet; }
    // The live popup objects (null when not shown).
    Engine::GameObject* Spinner() const { return _spinner.Get(); }
    Engine::GameObject* ModalessPopupObject() const { return _modalessPopup.Get(); }
    Engine::GameObject* QuitModalessPopupObject() const { return _quitModalessPopup.Get(); }
    Engine::GameObject* NetworkErrorPopupObject() const { return _networkErrorPopup.Get(); }
    Engine::GameObject* BackgroundDimPopupObject() const { return _backgroundDimPopup.Get(); }

    // The account screens of the title scene and the settings screen, one slot each.
    void ShowLoginPopup() { ShowUI(_loginPopup, "Prefabs/Interface/Popup/LoginPopup"); }
    void HideLoginPopup() { HideUI(_loginPopup); }
    void ShowSignUpPopup() { ShowUI(_signUpPopup, "Prefabs/Interface/Popup/SignUpPopup"); }
    void HideSignUpPopup() { HideUI(_signUpPopup); }
    void ShowSignUpWarningPopup() {
        ShowUI(_signUpWarningPopup, "Prefabs/Interface/Popup/SignUpWarningPopup");
    }
    void HideSignUpWarningPopup() { HideUI(_signUpWarningPopup); }
    void ShowAgreeTermPopup() { ShowUI(_agreeTermPopup, "Prefabs/Interface/Popup/AgreeTermPopup"); }
    void HideAgreeTermPopup() { HideUI(_agreeTermPopup); }
    void ShowLogOutConfirmPopup() {
        ShowUI(_logOutConfirmPopup, "Prefabs/Interface/Popup/LogOutConfirmPopup");
    }
    void HideLogOutConfirmPopup() { HideUI(_logOutConfirmPopup); }
    void ShowSignOutConfirmPopup() {
        ShowUI(_signOutConfirmPopup, "Prefabs/Interface/Popup/SignOutConfirmPopup");
    }
    void HideSignOutConfirmPopup() { HideUI(_signOutConfirmPopup); }
    Engine::GameObject* LoginPopupObject() const { return _loginPopup.Get(); }
    Engine::GameObject* SignUpPopupObject() const { return _signUpPopup.Get(); }
    Engine::GameObject* SignUpWarningPopupObject() const { return _signUpWarningPopup.Get(); }
    Engine::GameObject* AgreeTermPopupObject() const { return _agreeTermPopup.Get(); }
    Engine::GameObject* LogOutConfirmPopupObject() const { return _logOutConfirmPopup.Get(); }
    Engine::GameObject* SignOutConfirmPopupObject() const { return _signOutConfirmPopup.Get(); }

protected:
    // Also installs the time-out notice, so that a request that got no reply shows the error popup.
    void Awake() override;

private:
    Engine::GameObject* FindUIRoot();

    Engine::Ref<Engine::GameObject> _uiRoot;
    Engine::Ref<Engine::GameObject> _modalessPopup;
    Engine::Ref<Engine::GameObject> _quitModalessPopup;
    Engine::Ref<Engine::GameObject> _backgroundDimPopup;
    Engine::Ref<Engine::GameObject> _networkErrorPopup;
    Engine::Ref<Engine::GameObject> _spinner;
    Engine::Ref<Engine::GameObject> _loginPopup;
    Engine::Ref<Engine::GameObject> _signUpPopup;
    Engine::Ref<Engine::GameObject> _signUpWarningPopup;
    Engine::Ref<Engine::GameObject> _agreeTermPopup;
    Engine::Ref<Engine::GameObject> _logOutConfirmPopup;
    Engine::Ref<Engine::GameObject> _signOutConfirmPopup;
    std::set<int32_t> _spinnerKeySet;
};

}  // namespace Pawmark::Interface
