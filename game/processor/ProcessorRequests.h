#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/MethodArg.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"

namespace Pawmark::GameData {
class PlayerManager;
}

// What every processor does around a request: sending it with the spinner held under its protocol
// number, showing the error of a refused direct reply or transaction, reloading the mailbox, playing an
// effect, and reaching scene objects above the processors' library. Each function does nothing when the
// manager or processor it needs is gone.
namespace Pawmark::Processor::ProcessorRequests {

// The user id and private key of the logged-in player, copied into the processor's request fields;
// both stay as they are without a player.
void LoadPlayerAccount(std::string& userId, std::string& privateKey);

// Posts body for protocol, replies going to the sender's methods named done and fail, and holds the
// spinner under the protocol number. Nothing is sent and no spinner shows without a transport.
void Send(Engine::Component* sender, Common::NetworkProtocolType protocol, Engine::JsonValue body,
          std::string_view done, std::string_view fail);

// Signs data with privateKey, wraps it in the game-request envelope for userId, and sends it as Send does.
void SendSigned(Engine::Component* sender, Common::NetworkProtocolType protocol,
                const Engine::JsonValue& data, const std::string& userId, const std::string& privateKey,
                std::string_view done, std::string_view fail);

void ShowSpinner(int32_t key);
void HideSpinner(int32_t key);
inline void HideSpinner(Common::NetworkProtocolType protocol) {
    HideSpinner(static_cast<int32_t>(protocol));
}

// A short notice with the language table's text of that key.
void ShowNotice(int32_t languageKey);

// The network error popup for that code.
void ShowNetworkError(int32_t code);

// A refused direct reply: the network error popup for its "error_code" (when it has one), then the
// protocol's spinner is released.
void FailReply(const Engine::JsonValue& reply, Common::NetworkProtocolType protocol);

// The member of an object that is present and not null; null otherwise.
const Engine::JsonValue* Member(const Engine::JsonValue& value, std::string_view name);

// The member of an object as it stands, an explicit null included; null when value is not an object or
// lacks it.
const Engine::JsonValue* RawMember(const Engine::JsonValue& value, std::string_view name);

// The "result" / "cat_info" / "cat_list" array of a market-list reply; null when any of it is missing or
// the list is not an array.
const Engine::JsonValue* ReplyCatList(const Engine::JsonValue& reply);

// The "error_result" of a refused transaction's "add_data"; nothing when it carries no "add_data".
std::optional<int32_t> TransactionError(const Engine::JsonValue& transaction);

// The network error popup for a refused transaction's error; nothing without "add_data".
void ShowTransactionError(const Engine::JsonValue& transaction);

// A market list reply replaces the player's list as a whole: clear empties it, even for a reply that
// carries no list, then parse reads each listed cat. Nothing happens without a player.
void LoadMarketList(const Engine::JsonValue& reply,
                    const std::function<void(GameData::PlayerManager&)>& clear,
                    const std::function<void(GameData::PlayerManager&, const Engine::JsonValue&)>& parse);

// A refused transaction whose error is expected (the market changed meanwhile) gets the notice of that
// language key and true, so the caller can show the market again; any other error gets the network error
// popup. False also without "add_data".
bool ShowTransactionNotice(const Engine::JsonValue& transaction, Common::NetworkErrorCode expected,
                           int32_t noticeKey);

// Another player took the player's listed cat (bought or bred with it): apply gets the cat's
// "target_cat_serial_index" and says whether the cat was the player's; if so the notice of that key
// shows and the sale sound plays. The mailbox reloads in any case, since the proceeds arrive by mail.
// Nothing happens for a transaction without data or without a player.
void NotifyListedCatTaken(const Engine::JsonValue& transaction, int32_t noticeKey,
                          const std::function<bool(GameData::PlayerManager&, int32_t serial)>& apply);

// Whether an own cat (serial above 0) may be put on a market for a registration fee in gems: the
// player has the fee, and a cat still resting after a breeding gets the notice of that key instead.
bool CanRegisterCat(int32_t serial, uint64_t fee, int32_t breedWaitNoticeKey);

// A countdown length in seconds, held within what a countdown can carry.
int32_t ToCountdownSeconds(int64_t seconds);

// A gem amount of a content table, where a negative entry counts as none.
inline uint64_t Gems(int32_t tableValue) {
    return tableValue > 0 ? static_cast<uint64_t>(tableValue) : 0;
}

// Asks the mailbox processor for the mailbox again: what a sale, a breeding or a gift pays arrives by mail.
void ReloadMail();

// Plays the sound effect of that clip key.
void PlaySound(const std::string& key);

// The main scene's manager lives in a library above the processors, so it is reached through its
// method table, as scene objects reach each other by message.
void SendToGameManager(std::string_view method, Engine::MethodArg arg = {});

}  // namespace Pawmark::Processor::ProcessorRequests
