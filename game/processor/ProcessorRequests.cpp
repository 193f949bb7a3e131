/*
 * Carries a processor's request from sending to the handling of its answer. Send posts the body
 * and shows a spinner under the protocol number, and FailReply or HideSpinner later releases it
 * under that same number. Market replies go through LoadMarketList, which finds the cats with
 * ReplyCatList, while refused transactions go through TransactionError to a notice or popup.
 * Credentials, handler names and list callbacks are passed in by the caller, and nothing is stored
 * here between calls.
 */
#include "game/processor/ProcessorRequests.h"

#include <limits>

#include "engine/core/SceneManager.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/processor/MailProcessor.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Processor::ProcessorRequests {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;
using Interface::InterfaceManager;
using Network::NetworkManager;
}  // namespace

void LoadPlayerAccount(std::string& userId, std::string& privateKey) {
    // The two strings are overwritten together or not at all, so an id is not left paired with
    // another player's key.
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance()) {
        userId = player->GetPlayerName();
        privateKey = player->PrivateKey();
    }
}

void Send(Engine::Component* sender, NetworkProtocolType protocol, JsonValue body, std::string_view done,
          std::string_view fail) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return;
    // The handler names are copied into strings, so the views passed in need to stay valid only
    // during this call.
    network->ExecuteNetwork(protocol, std::move(body), sender, std::string(done), std::string(fail));
    // Send does not hide the spinner again; that is left to the handlers named done and fail.
    ShowSpinner(static_cast<int32_t>(protocol));
}

void SendSigned(Engine::Component* sender, NetworkProtocolType protocol, const JsonValue& data,
                const std::string& userId, const std::string& privateKey, std::string_view done,
                std::string_view fail) {
    // Nothing is signed for a request that cannot go out.
    if (!NetworkManager::Instance()) return;
    // Send looks the manager up again for itself; the check above only saves the signing.
    Send(sender, protocol,
         Network::NetworkGenerator::MakeSignedGameRequest(protocol, data, userId, privateKey), done, fail);
}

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
    // The code is optional, but the spinner is released below in either case, or it would stay up
    // after a refusal without one.
    if (JsonHelper::HasMember(reply, "error_code")) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
    }
    interface->HideSpinner(protocol);
}

const JsonValue* Member(const JsonValue& value, std::string_view name) {
    const JsonValue* member = value.IsObject() ? value.Find(name) : nullptr;
    // For {"result": null} this gives a null pointer, while RawMember gives a pointer to the null
    // value. Use RawMember where the two cases have to be told apart.
    return member && !member->IsNone() ? member : nullptr;
}

const JsonValue* RawMember(const JsonValue& value, std::string_view name) {
    return value.IsObject() ? value.Find(name) : nullptr;
}

const JsonValue* ReplyCatList(const JsonValue& reply) {
    // Each step looks inside the one before only if that was found, so a reply cut short at any
    // level ends in null. The result points into reply and must not be used after it is gone.
    const JsonValue* result = Member(reply, "result");
    const JsonValue* catInfo = result ? Member(*result, "cat_info") : nullptr;
    const JsonValue* catList = catInfo ? Member(*catInfo, "cat_list") : nullptr;
    // An empty array is returned as a list, not as null.
    return catList && catList->IsArray() ? catList : nullptr;
}

std::optional<int32_t> TransactionError(const JsonValue& transaction) {
    const JsonValue* addData = Member(transaction, "add_data");
    if (!addData) return std::nullopt;
    // A missing "error_result" reads as 0 and still counts as an error code for the callers; only
    // a missing "add_data" gives nullopt.
    return JsonHelper::GetInt(*addData, "error_result", 0);
}

void ShowTransactionError(const JsonValue& transaction) {
    if (const std::optional<int32_t> code = TransactionError(transaction)) ShowNetworkError(*code);
}

void LoadMarketList(const JsonValue& reply, const std::function<void(GameData::PlayerManager&)>& clear,
                    const std::function<void(GameData::PlayerManager&, const JsonValue&)>& parse) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    // Clearing comes before the list is looked for, so old entries are gone even when the reply
    // has none to replace them. A reply with three cats then calls parse three times, in the order
    // of the array.
    clear(*player);
    const JsonValue* catList = ReplyCatList(reply);
    if (!catList) return;
    for (const JsonValue& record : catList->Elements()) parse(*player, record);
}

bool ShowTransactionNotice(const JsonValue& transaction, Common::NetworkErrorCode expected,
                           int32_t noticeKey) {
    const std::optional<int32_t> code = TransactionError(transaction);
    if (!code) return false;
    if (*code == static_cast<int32_t>(expected)) {
        ShowNotice(noticeKey);
        // True comes back only on this path, so a caller that reloads the market on true does not
        // do so after another error.
        return true;
    }
    ShowNetworkError(*code);
    return false;
}

void NotifyListedCatTaken(const JsonValue& transaction, int32_t noticeKey,
                          const std::function<bool(GameData::PlayerManager&, int32_t serial)>& apply) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    if (const JsonValue* addData = Member(transaction, "add_data")) {
        // A missing serial reads as 0 and apply is still called with it, so apply has to answer
        // false for a serial it does not know.
        const int32_t serial = JsonHelper::GetInt(*addData, "target_cat_serial_index", 0);
        if (apply(*player, serial)) {
            ShowNotice(noticeKey);
            PlaySound("ef_1103.mp3");
        }
    }
    // This stands outside the "add_data" block, so the mailbox is reloaded even when apply
    // answered false or there was nothing to apply.
    ReloadMail();
}

bool CanRegisterCat(int32_t serial, uint64_t fee, int32_t breedWaitNoticeKey) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player || serial <= 0) return false;
    // The fee is tested before the breeding wait, so a resting cat whose owner lacks the gems gets
    // no notice from here. Nothing is deducted; this only answers whether the request may go out.
    if (!player->IsEnoughGem(fee)) return false;
    if (player->IsActiveOwnedCatCrossBreedWatingScheule(serial)) {
        ShowNotice(breedWaitNoticeKey);
        return false;
    }
    return true;
}

int32_t ToCountdownSeconds(int64_t seconds) {
    // Both bounds are tested in 64 bits before the cast, which could otherwise change the value:
    // -5 becomes 0, 90 stays 90 and 3000000000 becomes 2147483647.
    if (seconds < 0) return 0;
    if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

void ReloadMail() {
    if (MailProcessor* mail = MailProcessor::Instance()) mail->RequestGetMailList();
}

void PlaySound(const std::string& key) {
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) sound->PlaySFX(key);
}

void SendToGameManager(std::string_view method, Engine::MethodArg arg) {
    Engine::SceneManager::ForEachComponent(false, [&](Engine::Component* component) {
        // True continues the walk and false stops it, so the method is invoked on the first match
        // only, and not at all when no GameManager is found.
        if (component->TypeName() != "GameManager") return true;
        component->Invoke(method, arg);
        return false;
    });
}

}  // namespace Pawmark::Processor::ProcessorRequests
