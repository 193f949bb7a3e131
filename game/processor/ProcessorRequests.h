#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/MethodArg.h"
#include "game/common/NetworkProtocolType.h"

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

// The "result" / "cat_info" / "cat_list" array of a market-list reply; null when any of it is missing or
// the list is not an array.
const Engine::JsonValue* ReplyCatList(const Engine::JsonValue& reply);

// The "error_result" of a refused transaction's "add_data"; nothing when it carries no "add_data".
std::optional<int32_t> TransactionError(const Engine::JsonValue& transaction);

// The network error popup for a refused transaction's error; nothing without "add_data".
void ShowTransactionError(const Engine::JsonValue& transaction);

// Asks the mailbox processor for the mailbox again: what a sale, a breeding or a gift pays arrives by mail.
void ReloadMail();

// Plays the sound effect of that clip key.
void PlaySound(const std::string& key);

// The main scene's manager lives in a library above the processors, so it is reached through its
// method table, as scene objects reach each other by message.
void SendToGameManager(std::string_view method, Engine::MethodArg arg = {});

}  // namespace Pawmark::Processor::ProcessorRequests
