/*
 * Turns an error code into the popup's texts and, later, into what its OK button does. Init stores
 * the code, finds its language keys in a fixed table and fills the labels; pressing OK maps the
 * stored code to an action through a separate switch. Init has to run before the button is
 * pressed, otherwise the action is chosen for the initial code 0. Table and switch do not refer to
 * each other, so a new code has to be considered in both.
 */
#include "game/interface/NetworkErrorPopup.h"

#include <array>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "game/common/NetworkErrorCode.h"
#include "game/interface/InterfaceManager.h"
#include "game/language/LanguageManager.h"
#include "game/sound/SoundManager.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

namespace {

using Common::NetworkErrorCode;

// The effect sound of the popup, played as it opens.
constexpr const char* kErrorSoundClip = "ef_0903.mp3";

constexpr int32_t kErrorTitle = 5033;
// Each row with this sub-message has a code for which OkActionFor gives ReturnToTitle; keep the
// two in step when adding or changing a row.
constexpr int32_t kReturnToTitle = 5035;
constexpr int32_t kGenericFailure = 5020;

struct ErrorRow {
    NetworkErrorCode code;
    int32_t titleKey;
    int32_t messageKey;
    int32_t subMessageKey;  // 0: the sub-message is empty
};

// The array size must equal the number of rows. Too small a size does not compile, and too large a
// size adds zeroed rows that could match an error code of 0.
constexpr std::array<ErrorRow, 26> kErrorRows = {{
    {NetworkErrorCode::TIME_OUT_ERROR, kErrorTitle, 5061, 5062},
    {NetworkErrorCode::PARAMETER_ERROR, kErrorTitle, kGenericFailure, kReturnToTitle},
    {NetworkErrorCode::KEY_ERROR, kErrorTitle, kGenericFailure, kReturnToTitle},
    {NetworkErrorCode::NOT_EXISTS_USER, kErrorTitle, 5013, kReturnToTitle},
    {NetworkErrorCode::ALREADY_EXISTS_USER, kErrorTitle, 1319, kReturnToTitle},
    {NetworkErrorCode::OTHER_USER_DONE, kErrorTitle, 5011, kReturnToTitle},
    {NetworkErrorCode::MY_CAT, kErrorTitle, kGenericFailure, kReturnToTitle},
    {NetworkErrorCode::NOT_MY_CAT, kErrorTitle, kGenericFailure, kReturnToTitle},
    {NetworkErrorCode::IN_BREED_AUCTION, kErrorTitle, 5021, kReturnToTitle},
    {NetworkErrorCode::NOT_IN_BREED_AUCTION, kErrorTitle, 5022, kReturnToTitle},
    {NetworkErrorCode::EXPIRED_DATE, kErrorTitle, 5023, kReturnToTitle},
    {NetworkErrorCode::NOT_BREED_COOLTIME, kErrorTitle, 5024, kReturnToTitle},
    {NetworkErrorCode::NOT_ENOUGH_GEM, kErrorTitle, 5025, kReturnToTitle},
    {NetworkErrorCode::NOT_ENOUGH_FOOD, kErrorTitle, 5026, kReturnToTitle},
    {NetworkErrorCode::NOT_IN_AUCTION, kErrorTitle, 5027, kReturnToTitle},
    {NetworkErrorCode::NOT_EXISTS_MESSAGE, kErrorTitle, 5028, kReturnToTitle},
    {NetworkErrorCode::ITS_ME, kErrorTitle, 5012, kReturnToTitle},
    {NetworkErrorCode::BREED_COOLTIME_DONE, kErrorTitle, 5029, kReturnToTitle},
    {NetworkErrorCode::GROWTH_COOLTIME_DONE, kErrorTitle, 5030, kReturnToTitle},
    {NetworkErrorCode::NOT_GROWTH_COOLTIME, kErrorTitle, 5031, kReturnToTitle},
    {NetworkErrorCode::NOT_GROWTH_CAT, kErrorTitle, 5032, kReturnToTitle},
    {NetworkErrorCode::NEAR_RELATION_CAT, kErrorTitle, 5045, kReturnToTitle},
    {NetworkErrorCode::INAPP_PURCHASE_ERROR, 5036, 5037, 0},
    {NetworkErrorCode::VERSION_NEED_UPDATE, 5038, 5039, 5040},
    {NetworkErrorCode::SERVER_CHECKING, 5041, 5042, 5043},
    {NetworkErrorCode::NOT_YET_COOLTIME, kErrorTitle, kGenericFailure, kReturnToTitle},
}};

// Gives an empty text without a language manager, so Init then blanks the labels instead of
// leaving the template's texts.
std::string LanguageText(int32_t key) {
    auto* language = Language::LanguageManager::Instance();
    return language ? language->GetLanguageString(key) : std::string();
}

}  // namespace

std::optional<NetworkErrorPopup::MessageKeys> NetworkErrorPopup::FindMessageKeys(int32_t errorCode) {
    for (const ErrorRow& row : kErrorRows) {
        // Compared as plain integers, so a code outside the enum simply matches no row.
        if (static_cast<int32_t>(row.code) != errorCode) continue;
        MessageKeys keys;
        keys.titleKey = row.titleKey;
        keys.messageKey = row.messageKey;
        // The 0 of the table becomes an absent key here, so it is never looked up as a text.
        // INAPP_PURCHASE_ERROR gives title 5036, message 5037 and no sub-message key, and Init
        // then sets that label to an empty text.
        if (row.subMessageKey != 0) keys.subMessageKey = row.subMessageKey;
        return keys;
    }
    return std::nullopt;
}

NetworkErrorPopup::OkAction NetworkErrorPopup::OkActionFor(int32_t errorCode) {
    switch (errorCode) {
        case static_cast<int32_t>(NetworkErrorCode::VERSION_NEED_UPDATE):
        case static_cast<int32_t>(NetworkErrorCode::SERVER_CHECKING):
            return OkAction::Quit;
        case static_cast<int32_t>(NetworkErrorCode::TIME_OUT_ERROR):
        case static_cast<int32_t>(NetworkErrorCode::INAPP_PURCHASE_ERROR):
            return OkAction::Stay;
        // Codes without a table row end up here too, so an unknown error also leads back to the
        // title scene.
        default:
            return OkAction::ReturnToTitle;
    }
}

void NetworkErrorPopup::RegisterMembers(Engine::TypeInfo<NetworkErrorPopup>& info) {
    info.Field("_titleUL", &NetworkErrorPopup::_titleUL)
        .Field("_messageUL", &NetworkErrorPopup::_messageUL)
        .Field("_subMessageUL", &NetworkErrorPopup::_subMessageUL)
        .Method("OkClickCallback", &NetworkErrorPopup::OkClickCallback);
}

void NetworkErrorPopup::Init(int32_t errorCode) {
    // Stored before the lookup and for unknown codes as well, because OkClickCallback decides by
    // it.
    _errorCode = errorCode;
    if (std::optional<MessageKeys> keys = FindMessageKeys(errorCode)) {
        if (Widgets::UILabel* title = _titleUL.Get()) title->SetText(LanguageText(keys->titleKey));
        if (Widgets::UILabel* message = _messageUL.Get()) message->SetText(LanguageText(keys->messageKey));
        if (Widgets::UILabel* subMessage = _subMessageUL.Get())
            subMessage->SetText(keys->subMessageKey ? LanguageText(*keys->subMessageKey) : std::string());
    }
    // Outside the lookup, so a code without a row is still heard.
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) sound->PlaySFX(kErrorSoundClip);
}

void NetworkErrorPopup::OkClickCallback() {
    // Worked out before the popup is hidden, since hiding destroys the object that holds
    // _errorCode. The code after that uses only local variables.
    const OkAction action = OkActionFor(_errorCode);
    InterfaceManager* manager = InterfaceManager::Instance();
    if (manager) manager->HideNetworkErrorPopup();
    switch (action) {
        case OkAction::Quit:
            Engine::Application::Quit();
            break;
        case OkAction::Stay:
            break;
        case OkAction::ReturnToTitle:
            // The manager is kept across scenes, so keys of requests from the scene being left
            // would otherwise hold up spinners in the title scene. Stay leaves the keys as they
            // are.
            if (manager) manager->ClearSpinnerKeySet();
            Engine::SceneManager::LoadSceneAsync("TitleScene");
            break;
    }
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::NetworkErrorPopup)
