/*
 * Turns a processor's outcome into something the player sees or hears, by looking up the manager
 * concerned on every call and skipping the effect when there is none. For a refused transaction,
 * TransactionError reads the code and the two Show functions built on it choose between popup and
 * notice; FailReply handles a direct reply and also releases its spinner. Scene objects are
 * reached by method name instead of by type. No state is kept between calls.
 */
#include "game/processor/ProcessorNotices.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/common/RefusalLog.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/processor/MailProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Processor::ProcessorNotices {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;
using Interface::InterfaceManager;
}  // namespace

void ShowSpinner(int32_t key) {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowSpinner(key);
}

void HideSpinner(int32_t key) {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->HideSpinner(key);
}

void ShowNotice(int32_t languageKey) {
    if (InterfaceManager* interface = InterfaceManager::Instance())
        interface->ShowModalessLanguagePopup(languageKey);
}

void ShowNetworkError(int32_t code) {
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowNetworkErrorPopup(code);
}

void FailReply(const JsonValue& reply, NetworkProtocolType protocol) {
    InterfaceManager* interface = InterfaceManager::Instance();
    if (!interface) return;
    // A reply without a code shows no popup but still gets past this block, because the spinner
    // has to be released either way.
    if (JsonHelper::HasMember(reply, "error_code")) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
    }
    interface->HideSpinner(protocol);
}

std::optional<int32_t> TransactionError(const JsonValue& transaction) {
    const JsonValue* addData = JsonHelper::Member(transaction, "add_data");
    if (!addData) return std::nullopt;
    // An "add_data" without "error_result" gives 0, which is a value and not nullopt, so
    // ShowTransactionError still passes code 0 to the popup.
    return JsonHelper::GetInt(*addData, "error_result", 0);
}

void ShowTransactionError(const JsonValue& transaction) {
    if (const std::optional<int32_t> code = TransactionError(transaction)) ShowNetworkError(*code);
}

bool ShowTransactionNotice(const JsonValue& transaction, Common::NetworkErrorCode expected,
                           int32_t noticeKey) {
    const std::optional<int32_t> code = TransactionError(transaction);
    if (!code) return false;
    // Exactly one of the two messages shows: the notice for the expected code, the popup for a
    // different one.
    if (*code == static_cast<int32_t>(expected)) {
        ShowNotice(noticeKey);
        return true;
    }
    ShowNetworkError(*code);
    return false;
}

void ReloadMail() {
    if (MailProcessor* mail = MailProcessor::Instance()) mail->RequestGetMailList();
}

void PlaySound(const std::string& key) {
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) sound->PlaySFX(key);
}

void SendToGameManager(std::string_view method, Engine::MethodArg arg) {
    Engine::SceneManager::ForEachComponent(false, [&](Engine::Component* component) {
        // True moves on to the next component and false ends the walk, so only the first
        // GameManager found gets the message.
        if (component->TypeName() != "GameManager") return true;
        component->Invoke(method, arg);
        return false;
    });
}

namespace {
constexpr std::string_view kMainTabControlName = "MainTabControlUI";

void SendToMainTabs(std::string_view method, Engine::MethodArg arg = {}) {
    // The tabs are looked up by name for each message, so no pointer is held that could outlive
    // the object. When they are not in the scene the message is dropped.
    if (Engine::GameObject* tabs = Engine::GameObject::Find(kMainTabControlName))
        tabs->SendMessage(method, std::move(arg));
}
}  // namespace

void UpdateAssets() {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    // As text, so that no digit of the 64-bit count is lost on the way.
    SendToMainTabs("UpdateAssets", std::to_string(player->GetPlayerGem()));
}

void UpdateTabPage() {
    SendToMainTabs("UpdateTabPage");
}

void RefreshCareCatInfo() {
    SendToMainTabs("RefreshCareCatInfo");
}

GameData::PlayerManager* PlayerOrLog(std::string_view skipped) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    // The caller still gets null after the log line and has to stop there itself.
    if (!player) Common::RefusalLog::Missing("the player state", skipped);
    return player;
}

Resource::ResourceManager* ContentOrLog(std::string_view skipped) {
    Resource::ResourceManager* content = Resource::ResourceManager::Instance();
    if (!content) Common::RefusalLog::Missing("the content tables", skipped);
    return content;
}

}  // namespace Pawmark::Processor::ProcessorNotices
