/*
 * Checks a submitted user id on the device before asking the login processor to create the
 * account. OkClickCallback tests the format first and the prohibited words second, and a failure
 * shows its text and ends the attempt. The Update methods each pass one language key to ShowError,
 * which swaps the hint for the failure label; UpdateAlreadyExistsID serves the refusal that can
 * come only after sending.
 */
#include "game/interface/account/SignUpPopup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "game/common/BasicConstants.h"
#include "game/interface/InterfaceManager.h"
#include "game/language/LanguageManager.h"
#include "game/processor/LoginProcessor.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Interface {

namespace {
// Keys into the language strings, not texts: ShowError looks one up each time it shows an error.
constexpr int32_t kMalformedIdKey = 1318;
constexpr int32_t kTakenIdKey = 1319;
constexpr int32_t kProhibitedWordKey = 5048;
}  // namespace

bool SignUpPopup::IsWellFormedUserId(std::string_view userId) {
    using Common::BasicConstants;
    // size() counts bytes, which equal characters only for ASCII, so an id in another script may
    // already fail on its length.
    const auto length = static_cast<int32_t>(userId.size());
    // Both bounds are inclusive.
    if (length < BasicConstants::USER_ID_MIN_LENGTH || length > BasicConstants::USER_ID_MAX_LENGTH)
        return false;
    return std::all_of(userId.begin(), userId.end(), [](char c) {
        // std::isalnum is undefined for negative values other than EOF, and a plain char may be
        // negative for bytes from 0x80 up.
        const auto byte = static_cast<unsigned char>(c);
        // The 0x80 limit keeps a locale from accepting high bytes as letters: 'a' (0x61) and '7'
        // (0x37) pass, while 0xC3, the first UTF-8 byte of an accented e, is refused.
        return byte < 0x80 && std::isalnum(byte);
    });
}

void SignUpPopup::OkClickCallback() {
    if (!IsWellFormedUserId(_filterID)) {
        UpdateFailCheck();
        return;
    }
    if (Resource::ResourceManager* resources = Resource::ResourceManager::Instance()) {
        // The table compares the id in upper case.
        if (resources->IsContainProhibitWord(_filterID)) {
            UpdateForbiddenWord();
            return;
        }
    }
    if (Processor::LoginProcessor* login = Processor::LoginProcessor::Instance()) login->SignUp(_filterID);
}

void SignUpPopup::CloseClickCallback() {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideSignUpPopup();
}

void SignUpPopup::UpdateFailCheck() {
    ShowError(kMalformedIdKey);
}

void SignUpPopup::UpdateAlreadyExistsID() {
    ShowError(kTakenIdKey);
}

void SignUpPopup::UpdateForbiddenWord() {
    ShowError(kProhibitedWordKey);
}

void SignUpPopup::ShowError(int32_t languageKey) {
    if (Widgets::UILabel* info = _infoUL.Get()) info->gameObject()->SetActive(false);
    Widgets::UILabel* fail = _failUL.Get();
    if (!fail) return;
    fail->gameObject()->SetActive(true);
    // Without a language manager the label still appears, with the text it already had.
    if (Language::LanguageManager* language = Language::LanguageManager::Instance()) {
        fail->SetText(language->GetLanguageString(languageKey));
    }
}

void SignUpPopup::RegisterMembers(Engine::TypeInfo<SignUpPopup>& info) {
    info.Field("_infoUL", &SignUpPopup::_infoUL)
        .Field("_successUL", &SignUpPopup::_successUL)
        .Field("_failUL", &SignUpPopup::_failUL)
        .Method("OkClickCallback", &SignUpPopup::OkClickCallback)
        .Method("CloseClickCallback", &SignUpPopup::CloseClickCallback)
        .Method("CheckDuplicatedClickCallback", &SignUpPopup::CheckDuplicatedClickCallback)
        .Method("OnIDTextSubmit", &SignUpPopup::OnIDTextSubmit)
        .Method("OnIDTextChange", &SignUpPopup::OnIDTextChange)
        .Method("UpdateFailCheck", &SignUpPopup::UpdateFailCheck)
        .Method("UpdateAlreadyExistsID", &SignUpPopup::UpdateAlreadyExistsID)
        .Method("UpdateForbiddenWord", &SignUpPopup::UpdateForbiddenWord);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::SignUpPopup)
