#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/JsonValue.h"
#include "engine/core/MethodArg.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"

// What the processors show and play around a request: the spinner held under the operation number,
// notices, the error of a refused direct reply or transaction, the mailbox reload, effect sounds, and
// messages to scene objects above the processors' library. Each function does nothing when the manager
// or processor it needs is gone.
namespace Pawmark::GameData {
class PlayerManager;
}
namespace Pawmark::Resource {
class ResourceManager;
}

namespace Pawmark::Processor::ProcessorNotices {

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

// The "error_result" of a refused transaction's "add_data"; nothing when it carries no "add_data".
std::optional<int32_t> TransactionError(const Engine::JsonValue& transaction);

// The network error popup for a refused transaction's error; nothing without "add_data".
void ShowTransactionError(const Engine::JsonValue& transaction);

// A refused transaction whose error is expected (the market changed meanwhile) gets the notice of that
// language key and true, so the caller can show the market again; any other error gets the network error
// popup. False also without "add_data".
bool ShowTransactionNotice(const Engine::JsonValue& transaction, Common::NetworkErrorCode expected,
                           int32_t noticeKey);

// Asks the mailbox processor for the mailbox again: what a sale, a breeding or a gift pays arrives by mail.
void ReloadMail();

// Plays the sound effect of that clip key.
void PlaySound(const std::string& key);

// The main scene's manager lives in a library above the processors, so it is reached through its
// method table, as scene objects reach each other by message.
void SendToGameManager(std::string_view method, Engine::MethodArg arg = {});

// The main tabs ("MainTabControlUI") live above the processors too and are reached by message: the gem
// count from the player state, every page's lists rebuilt, and the care page's shown cat again.
void UpdateAssets();
void UpdateTabPage();
void RefreshCareCatInfo();

// The player state and the content tables, or null with one debug line (once per run) naming what is
// missing for skipped: a request or an applier refused for want of them says why.
GameData::PlayerManager* PlayerOrLog(std::string_view skipped);
Resource::ResourceManager* ContentOrLog(std::string_view skipped);

}  // namespace Pawmark::Processor::ProcessorNotices
