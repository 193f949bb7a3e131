/*
 * Adds up frame time from Awake and closes the popup once its display time is reached. Closing
 * goes through the manager, which empties the slot as well as destroying the object. The type set
 * by Init picks that slot, so it must match the one the popup was shown in.
 */
#include "game/interface/ModalessPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/interface/InterfaceManager.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

void ModalessPopup::RegisterMembers(Engine::TypeInfo<ModalessPopup>& info) {
    info.Field("_dismissTime", &ModalessPopup::_dismissTime).Field("_textUL", &ModalessPopup::_textUL);
}

void ModalessPopup::Awake() {
    _active = true;
    _deltaTime = 0.0f;
}

void ModalessPopup::Init(Common::ModalessType type) {
    _type = type;
}

void ModalessPopup::Init(Common::ModalessType type, const std::string& text) {
    Init(type);
    if (_textUL) _textUL->SetText(text);
}

void ModalessPopup::Update() {
    // A popup that was already replaced must not close the one that took its slot.
    if (!_active || IsDestroyed()) return;
    _deltaTime += Engine::Time::deltaTime();
    // With a display time of 2.0 and frames of 0.5 seconds, the fourth update closes the popup.
    if (_deltaTime >= _dismissTime) {
        Dismiss();
        _active = false;
    }
}

void ModalessPopup::Dismiss() {
    InterfaceManager* manager = InterfaceManager::Instance();
    if (!manager) return;
    if (_type == Common::ModalessType::QUIT)
        manager->HideQuitModalessPopup();
    else
        manager->HideModalessPopup();
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::ModalessPopup)
