/*
 * Sends the breeding market's list reads and operations, and changes the player's cats and gems
 * once a result is known. A list read is finished by its direct reply, which is parsed into
 * PlayerManager. A signed operation takes two steps: the request stores serials, price or days in
 * the _request fields, and the matching ParsingResult applier uses them when the transaction
 * arrives in a block. Those fields hold one request at a time, so an applier works with the last
 * values written. Another player's breeding comes in through NofitySuccessCrossBreedBreeding,
 * which uses none of them.
 */
#include "game/processor/CrossBreedProcessor.h"

#include <algorithm>

#include "game/common/NetworkErrorCode.h"
#include "game/controller/CatListSorter.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/MarketList.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/ProcessorNotices.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Processor {

namespace {
using Common::ListCatType;
using Common::NetworkErrorCode;
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::OwnedCat;
using GameData::PlayerManager;
using Helper::JsonHelper;
using MarketList::Gems;
using Network::NetworkGenerator;
using ProcessorNotices::FailReply;
using ProcessorNotices::HideSpinner;
// Member is a static function of a class, which a using declaration cannot bring into a namespace,
// so a constexpr pointer gives it the short name. The auto needs a single Member: a second
// overload would stop this line from compiling.
constexpr auto Member = JsonHelper::Member;
using ProcessorNotices::PlaySound;
using ProcessorNotices::SendToGameManager;
using ProcessorNotices::ShowNotice;
using ProcessorNotices::ShowTransactionError;
using Resource::ResourceManager;

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int32_t kNoticeRegisterDuringBreedWait = 5016;
constexpr int32_t kNoticeBreedTargetGone = 5007;
constexpr int32_t kNoticeOwnCatWasBred = 5008;

// A breeding starts the wait of the cat's cooldown row and then moves the row one step on.
void StartBreedCooldown(PlayerManager& player, const ResourceManager* resource, int32_t serial) {
    OwnedCat* cat = player.GetOwnedCatWithSerial(serial);
    if (!cat) return;
    // The row is read once, so the wait and the step come from the same row: a cat on row 2 waits
    // GetBreedCooldownTime(2) and then stands on GetNextBreedCooldownIndex(2). Without the
    // resource tables the wait is set to 0 and the row stays. Only the notification path can get
    // here with a null resource, since the applier returns earlier.
    const int32_t row = cat->_crossBreedSpeed;
    player.SetOwnedCatCrossBreedWatingScheule(serial, resource ? resource->GetBreedCooldownTime(row) : 0);
    if (resource) cat->_crossBreedSpeed = resource->GetNextBreedCooldownIndex(row);
}

}  // namespace

void CrossBreedProcessor::Awake() {
    RegisteredProcessor::Awake();
    _account.Load();
}

// ---- requests ---------------------------------------------------------------------------------------

void CrossBreedProcessor::RequestGetCrossBreedCatList() {
    PlayerAccount::Send(this, NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST,
                        NetworkGenerator::MakeGetDataRequest(_account.UserId()));
}

void CrossBreedProcessor::RequestGetNearRelationCatList(int32_t serial, ListCatType catType) {
    _requestCatSerial = serial;
    _requestCatType = catType;
    // The relations of a cat are public: the bare cat data, unsigned and without a user id.
    PlayerAccount::Send(this, NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO,
                        NetworkGenerator::MakeCatActionData(serial));
}

void CrossBreedProcessor::RequestCrossBreedAddAuction(int32_t serial, uint64_t price, int32_t day) {
    ResourceManager* resource = ResourceManager::Instance();
    if (!resource || !MarketList::CanRegisterCat(serial, Gems(resource->BreedRegistrationFee()),
                                                 kNoticeRegisterDuringBreedWait))
        return;
    // Stored only after the checks have passed, so a refused attempt leaves the values of an
    // earlier request alone while its block is still to come.
    _requestCatSerial = serial;
    _requestPrice = price;
    _requestDay = day;
    _account.SendSigned(this, NetworkProtocolType::CROSS_BREED_ADD_AUCTION,
                        NetworkGenerator::MakePetShopAddAuctionData(serial, price, day));
}

void CrossBreedProcessor::RequestCrossBreedCancelAuction(int32_t serial) {
    _requestCatSerial = serial;
    _account.SendSigned(this, NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION,
                        NetworkGenerator::MakeCatActionData(serial));
}

void CrossBreedProcessor::RequestCrossBreedBreeding(int32_t serial, int32_t targetSerial,
                                                    ListCatType catType) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("a breeding request");
    if (!player || !ProcessorNotices::ContentOrLog("a breeding request")) return;
    // The caller passes no price: it is looked up in the list the target was chosen from. It is
    // not stored either, and _requestPrice keeps what the last registration set; the applier looks
    // the price up again when the block arrives.
    uint64_t price = 0;
    if (catType == ListCatType::CROSSBREED_CAT) {
        if (const OwnedCat* target = player->GetCrossBreedCatWithSerial(targetSerial)) price = target->_price;
    } else if (catType == ListCatType::MY_CAT) {
        if (const OwnedCat* target = player->GetOwnedCatWithSerial(targetSerial)) price = target->_price;
    }
    if (!player->IsEnoughGem(price)) return;
    _requestCatSerial = serial;
    _requestTargetCatSerial = targetSerial;
    _account.SendSigned(this, NetworkProtocolType::CROSS_BREED_BREEDING,
                        NetworkGenerator::MakeCatBreedingData(serial, targetSerial));
}

// ---- direct replies ---------------------------------------------------------------------------------

void CrossBreedProcessor::SuccessGetBreedAuctionCatList(const JsonValue& reply) {
    ParsingGetBreedAuctionCatList(reply);
    HideSpinner(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST);
    ProcessorNotices::UpdateTabPage();
}

void CrossBreedProcessor::FailGetBreedAuctionCatList(const JsonValue&) {
    HideSpinner(NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST);
}

void CrossBreedProcessor::SuccessGetNearRelationCatList(const JsonValue& reply) {
    ParsingGetNearRelationCatList(reply);
    HideSpinner(NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO);
}

void CrossBreedProcessor::FailGetNearRelationCatList(const JsonValue&) {
    HideSpinner(NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO);
}

// A successful direct reply only means the server accepted the operation; its block applies it.
void CrossBreedProcessor::SuccessCrossBreedAddAuction(const JsonValue&) {}
// No spinner is released here either: HeartBeatProcessor does that when the transaction comes
// back.
void CrossBreedProcessor::SuccessCrossBreedCancelAuction(const JsonValue&) {}
void CrossBreedProcessor::SuccessCrossBreedBreeding(const JsonValue&) {}

// An operation rejected here has changed nothing on the device, so there is nothing to undo: gems
// and cats are touched only by the appliers.
void CrossBreedProcessor::FailCrossBreedAddAuction(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CROSS_BREED_ADD_AUCTION);
}

void CrossBreedProcessor::FailCrossBreedCancelAuction(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION);
}

void CrossBreedProcessor::FailCrossBreedBreeding(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CROSS_BREED_BREEDING);
}

// ---- reply parsers ----------------------------------------------------------------------------------

void CrossBreedProcessor::ParsingGetBreedAuctionCatList(const JsonValue& reply) {
    MarketList::LoadMarketList(
        reply, [](PlayerManager& player) { player.ClearCrossBreedCat(); },
        [](PlayerManager& player, const JsonValue& record) {
            GameData::CatRecordParser::ParseCrossBreedCat(player, record);
        });
}

void CrossBreedProcessor::ParsingGetNearRelationCatList(const JsonValue& reply) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // Emptied before the list is looked for: a reply without it leaves no relatives, not those of
    // the cat asked about before. A serial that cannot be read is added as 0, which excludes
    // nobody, since GetPartnerCandidates skips serials of 0 or less anyway.
    player->ClearNearRelationCatList();
    const JsonValue* list = Member(reply, "near_relation_cat_serial_index_list");
    if (!list || !list->IsArray()) return;
    for (const JsonValue& serial : list->Elements())
        player->AddNearRelationCatList(JsonHelper::GetInt(serial, 0));
}

// Filters the owned cats one by one and sorts what is left. The pointers are borrowed from the
// player's cat list, so they must not be kept past a change that removes a cat. The near relatives
// have to be loaded for the right cat first; this method cannot tell which cat that list belongs
// to.
std::vector<OwnedCat*> CrossBreedProcessor::GetPartnerCandidates(Common::CatSort sort, bool ascending) const {
    std::vector<OwnedCat*> partners;
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return partners;
    const Helper::DateTime now = Helper::DateTime::Now();
    const std::vector<int32_t>& nearRelations = player->GetNearRelationCatList();
    for (const auto& cat : player->GetOwnedCatDic()) {
        if (cat->_serial <= 0 || cat->_crossBreeding) continue;
        if (cat->_crossBreedWatingScheule.GetRemainTime(now) > 0) continue;
        if (cat->_growthScheule._active) continue;
        if (std::find(nearRelations.begin(), nearRelations.end(), cat->_serial) != nearRelations.end())
            continue;
        partners.push_back(cat.get());
    }
    Controller::CatListSorter::Sort(partners, Controller::CatSortList::CROSSBREED_PARTNER, sort, ascending);
    return partners;
}

// ---- transactions from the heartbeat ----------------------------------------------------------------

void CrossBreedProcessor::ParsingResultSuccessCrossBreedAddAuction(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    // Charged now, not when the request was sent, so a refused registration costs nothing and
    // needs no refund. The fee is read from the tables again, while price and days come from the
    // request.
    player->SubPlayerGem(Gems(resource->BreedRegistrationFee()));
    // The cat stays the player's; it is only flagged as on the market with its stud price.
    player->SetOwnedCatCrossBreedState(_requestCatSerial, true, _requestPrice);
    // The days are widened to 64 bits before the multiplication, since a 32-bit product would
    // overflow from 24,856 days on. Three days give 3 x 86,400 = 259,200 seconds.
    player->SetOwnedCatCrossBreedRemainScheule(
        _requestCatSerial,
        MarketList::ToCountdownSeconds(static_cast<int64_t>(_requestDay) * kSecondsPerDay));
    // The main cat may be the one now on the market.
    SendToGameManager("LoadFirstAvailableCat");
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void CrossBreedProcessor::ParsingResultFailCrossBreedAddAuction(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CrossBreedProcessor::ParsingResultSuccessCrossBreedCancelAuction(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    // The registration fee is not returned.
    player->SetOwnedCatCrossBreedState(_requestCatSerial, false, 0);
    player->RemoveCrossBreedCatRemainScheule(_requestCatSerial);
    ProcessorNotices::UpdateTabPage();
}

void CrossBreedProcessor::ParsingResultFailCrossBreedCancelAuction(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CrossBreedProcessor::ParsingResultSuccessCrossBreedBreeding(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;

    // The player's own partner rests whether the other cat was an own one or came from the market.
    StartBreedCooldown(*player, resource, _requestCatSerial);

    if (const OwnedCat* ownTarget = player->GetOwnedCatWithSerial(_requestTargetCatSerial)) {
        // Breeding with one's own registered cat also ends its registration.
        player->SubPlayerGem(ownTarget->_price);
        // The price had to be taken before this call, which sets it to 0.
        player->SetOwnedCatCrossBreedState(_requestTargetCatSerial, false, 0);
        player->RemoveCrossBreedCatRemainScheule(_requestTargetCatSerial);
        StartBreedCooldown(*player, resource, _requestTargetCatSerial);
    } else if (const OwnedCat* marketTarget = player->GetCrossBreedCatWithSerial(_requestTargetCatSerial)) {
        // The entry is read before it is removed, as the pointer refers to it. This cat's rest is
        // not started here: the device of its owner does that in NofitySuccessCrossBreedBreeding.
        player->SubPlayerGem(marketTarget->_price);
        player->RemoveCrossBreedCat(_requestTargetCatSerial);
    }

    // The kitten is the one thing taken from the transaction, since the device cannot know it
    // beforehand. Without cat_info the price and the waits still apply.
    if (const JsonValue* addData = Member(transaction, "add_data")) {
        if (const JsonValue* kitten = Member(*addData, "cat_info"); kitten && kitten->IsObject()) {
            GameData::CatRecordParser::ParseOwnedCat(*player, *kitten);
        }
    }
    PlaySound("ef_0702.mp3");
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void CrossBreedProcessor::ParsingResultFailCrossBreedBreeding(const JsonValue& transaction) {
    // The chosen cat left the market meanwhile: say so and show the market as it is now.
    if (ProcessorNotices::ShowTransactionNotice(transaction, NetworkErrorCode::NOT_IN_BREED_AUCTION,
                                                kNoticeBreedTargetGone))
        RequestGetCrossBreedCatList();
}

// Runs on the device of the listed cat's owner, who sent no request. The serial therefore comes
// from NotifyListedCatTaken and not from _requestCatSerial, and no gems are added here.
void CrossBreedProcessor::NofitySuccessCrossBreedBreeding(const JsonValue& transaction) {
    // The stud fee arrives by mail.
    MarketList::NotifyListedCatTaken(transaction, kNoticeOwnCatWasBred,
                                     [](PlayerManager& player, int32_t serial) {
                                         if (!player.GetOwnedCatWithSerial(serial)) return false;
                                         player.SetOwnedCatCrossBreedState(serial, false, 0);
                                         player.RemoveCrossBreedCatRemainScheule(serial);
                                         // Completes the same steps as for an own target in the
                                         // applier above: end the listing, stop its countdown,
                                         // start the rest. The resource pointer may be null here,
                                         // which StartBreedCooldown allows for.
                                         StartBreedCooldown(player, ResourceManager::Instance(), serial);
                                         return true;
                                     });
}

void CrossBreedProcessor::NofityFailCrossBreedBreeding(const JsonValue&) {}

void CrossBreedProcessor::RegisterMembers(Engine::TypeInfo<CrossBreedProcessor>& info) {
    // Direct replies find their handler by these strings, so a renamed method must keep its string
    // unless the side that asks for it changes too. The ParsingResult and Nofity methods are not
    // listed, because the heartbeat calls them through member pointers.
    info.Method("SuccessGetBreedAuctionCatList", &CrossBreedProcessor::SuccessGetBreedAuctionCatList)
        .Method("FailGetBreedAuctionCatList", &CrossBreedProcessor::FailGetBreedAuctionCatList)
        .Method("SuccessGetNearRelationCatList", &CrossBreedProcessor::SuccessGetNearRelationCatList)
        .Method("FailGetNearRelationCatList", &CrossBreedProcessor::FailGetNearRelationCatList)
        .Method("SuccessCrossBreedAddAuction", &CrossBreedProcessor::SuccessCrossBreedAddAuction)
        .Method("FailCrossBreedAddAuction", &CrossBreedProcessor::FailCrossBreedAddAuction)
        .Method("SuccessCrossBreedCancelAuction", &CrossBreedProcessor::SuccessCrossBreedCancelAuction)
        .Method("FailCrossBreedCancelAuction", &CrossBreedProcessor::FailCrossBreedCancelAuction)
        .Method("SuccessCrossBreedBreeding", &CrossBreedProcessor::SuccessCrossBreedBreeding)
        .Method("FailCrossBreedBreeding", &CrossBreedProcessor::FailCrossBreedBreeding);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::CrossBreedProcessor)
