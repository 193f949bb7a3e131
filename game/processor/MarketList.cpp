/*
 * Holds the steps that several markets share, with the parts that differ passed in as callbacks or
 * notice keys. It keeps no state of its own: LoadMarketList and NotifyListedCatTaken look up the
 * player, hand it to the callback and leave the choice of list to the caller.
 */
#include "game/processor/MarketList.h"

#include <limits>

#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/processor/ProcessorNotices.h"

namespace Pawmark::Processor::MarketList {

namespace {
using Engine::JsonValue;
using Helper::JsonHelper;
}  // namespace

const JsonValue* ReplyCatList(const JsonValue& reply) {
    const JsonValue* result = JsonHelper::Member(reply, "result");
    const JsonValue* catInfo = result ? JsonHelper::Member(*result, "cat_info") : nullptr;
    const JsonValue* catList = catInfo ? JsonHelper::Member(*catInfo, "cat_list") : nullptr;
    // Checking for an array here lets LoadMarketList walk the elements without testing the type
    // again.
    return catList && catList->IsArray() ? catList : nullptr;
}

void LoadMarketList(const JsonValue& reply, const std::function<void(GameData::PlayerManager&)>& clear,
                    const std::function<void(GameData::PlayerManager&, const JsonValue&)>& parse) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player) return;
    clear(*player);
    const JsonValue* catList = ReplyCatList(reply);
    if (!catList) return;
    for (const JsonValue& record : catList->Elements()) parse(*player, record);
}

void NotifyListedCatTaken(const JsonValue& transaction, int32_t noticeKey,
                          const std::function<bool(GameData::PlayerManager&, int32_t serial)>& apply) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    // Without "add_data" no cat is looked for and no notice shows, but the mailbox below still
    // reloads.
    if (const JsonValue* addData = JsonHelper::Member(transaction, "add_data")) {
        // A missing serial is passed to apply as 0.
        const int32_t serial = JsonHelper::GetInt(*addData, "target_cat_serial_index", 0);
        if (apply(*player, serial)) {
            ProcessorNotices::ShowNotice(noticeKey);
            ProcessorNotices::PlaySound("ef_1103.mp3");
        }
    }
    ProcessorNotices::ReloadMail();
}

bool CanRegisterCat(int32_t serial, uint64_t fee, int32_t breedWaitNoticeKey) {
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    if (!player || serial <= 0) return false;
    // The fee is tested before the breeding rest, so a player short of gems never gets the rest
    // notice.
    if (!player->IsEnoughGem(fee)) return false;
    if (player->IsActiveOwnedCatCrossBreedWatingScheule(serial)) {
        ProcessorNotices::ShowNotice(breedWaitNoticeKey);
        return false;
    }
    return true;
}

int32_t ToCountdownSeconds(int64_t seconds) {
    if (seconds < 0) return 0;
    // Clamping comes before the narrowing cast: 3,000,000,000 seconds gives 2,147,483,647, and -5
    // has already given 0.
    if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

}  // namespace Pawmark::Processor::MarketList
