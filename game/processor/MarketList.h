#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/JsonValue.h"

namespace Pawmark::GameData {
class PlayerManager;
}

// The pet shop's and the breeding market's shared steps: reading a market list reply, checking that a
// cat may be listed, hearing that a listed cat was taken, and the fees and countdowns of a listing.
namespace Pawmark::Processor::MarketList {

// The "result" / "cat_info" / "cat_list" array of a market-list reply; null when any of it is missing or
// the list is not an array.
const Engine::JsonValue* ReplyCatList(const Engine::JsonValue& reply);

// A market list reply replaces the player's list as a whole: clear empties it, even for a reply that
// carries no list, then parse reads each listed cat. Nothing happens without a player.
void LoadMarketList(const Engine::JsonValue& reply,
                    const std::function<void(GameData::PlayerManager&)>& clear,
                    const std::function<void(GameData::PlayerManager&, const Engine::JsonValue&)>& parse);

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

}  // namespace Pawmark::Processor::MarketList
