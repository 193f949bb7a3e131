/*
 * Runs the pet shop: listing, cancelling and buying cats, opening paid and free boxes, and sending
 * a box as a gift. A request stores what its outcome will need (serial, price, days or box row) in
 * the _request fields and sends a signed operation. Its direct success reply does nothing; the
 * matching ParsingResultSuccess method then changes gems and cat lists from those stored values,
 * so they must be unchanged until the transaction arrives. The Notify methods handle what other
 * players did. Fetching the market list is the exception, as its direct reply is applied at once.
 */
#include "game/processor/PetShopProcessor.h"

#include "game/common/BasicConstants.h"
#include "game/common/NetworkErrorCode.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/CatRecordParser.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/MarketList.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/ProcessorNotices.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Processor {

namespace {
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
constexpr auto Member = JsonHelper::Member;
using MarketList::ToCountdownSeconds;
using ProcessorNotices::ReloadMail;
using ProcessorNotices::SendToGameManager;
using ProcessorNotices::ShowNetworkError;
using ProcessorNotices::ShowNotice;
using ProcessorNotices::ShowTransactionError;
using ProcessorNotices::TransactionError;
using Resource::ResourceManager;

// The 64-bit type matters: it widens the product of days and seconds, which would pass the 32-bit
// range from 24,856 days on. ToCountdownSeconds then clamps the result.
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kSecondsPerMinute = 60;
// These are notice keys for ShowNotice, reached directly or through the shared helpers that take a
// key.
constexpr int32_t kNoticeRegisterDuringBreedWait = 5006;
constexpr int32_t kNoticeGiftSent = 5010;
constexpr int32_t kNoticeCatSoldToOther = 5011;
constexpr int32_t kNoticeGiftToSelf = 5012;
constexpr int32_t kNoticeGiftUserUnknown = 5013;
constexpr int32_t kNoticeOwnCatSold = 5014;
constexpr int32_t kNoticeGiftReceived = 5015;

}  // namespace

void PetShopProcessor::Awake() {
    RegisteredProcessor::Awake();
    // Loaded before requests are made, as they need the user id or the signing of the account.
    _account.Load();
}

// ---- requests ---------------------------------------------------------------------------------------

void PetShopProcessor::RequestGetPetShopCatList() {
    PlayerAccount::Send(this, NetworkProtocolType::GET_AUCTION_CAT_LIST,
                        NetworkGenerator::MakeGetDataRequest(_account.UserId()));
}

void PetShopProcessor::RequestPetShopAddAuction(int32_t serial, uint64_t price, int32_t day) {
    ResourceManager* resource = ResourceManager::Instance();
    if (!resource || !MarketList::CanRegisterCat(serial, Gems(resource->PetshopRegistrationFee()),
                                                 kNoticeRegisterDuringBreedWait))
        return;
    // Stored only once the checks have passed, so a refused listing does not disturb the values of
    // an earlier one. The applier takes the serial, the price and the length of the sale from
    // here.
    _requestCatSerial = serial;
    _requestPrice = price;
    _requestDay = day;
    _account.SendSigned(this, NetworkProtocolType::PETSHOP_ADD_AUCTION,
                        NetworkGenerator::MakePetShopAddAuctionData(serial, price, day));
}

void PetShopProcessor::RequestPetShopCancelAuction(int32_t serial) {
    // No local check is made; the applier looks the serial up among the player's listed cats and
    // moves nothing if it is not there.
    _requestCatSerial = serial;
    _account.SendSigned(this, NetworkProtocolType::PETSHOP_CANCEL_AUCTION,
                        NetworkGenerator::MakeCatActionData(serial));
}

void PetShopProcessor::RequestPetShopBuyAuction(int32_t serial) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("buying a pet-shop cat");
    if (!player || !ProcessorNotices::ContentOrLog("buying a pet-shop cat")) return;
    // The offer is looked up in the loaded market list, so that list must have been fetched first.
    // An unknown serial sends nothing.
    const OwnedCat* offer = player->GetPetShopUserCatWithSerial(serial);
    if (!offer) return;
    // The check uses the price held in the local list, the same field the applier later subtracts.
    // It charges nothing yet.
    if (!player->IsEnoughGem(offer->_price)) return;
    _requestCatSerial = serial;
    _account.SendSigned(this, NetworkProtocolType::PETSHOP_BUY_AUCTION,
                        NetworkGenerator::MakeCatActionData(serial));
}

void PetShopProcessor::RequestCatBoxOpen(int32_t boxIndex) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("opening a cat box");
    ResourceManager* resource = ProcessorNotices::ContentOrLog("opening a cat box");
    if (!player || !resource) return;
    // Gems turns a negative table price into 0, so a row priced -5 is checked as costing 0 and not
    // as a huge unsigned amount.
    if (!player->IsEnoughGem(Gems(resource->GetShopLuckyBoxBuyValue(boxIndex)))) return;
    _requestBoxIndex = boxIndex;
    // The server is told only the operation; the box row stays here for the price.
    _account.SendSigned(this, NetworkProtocolType::PETSHOP_BUY_BOX,
                        NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::PETSHOP_BUY_BOX));
}

void PetShopProcessor::RequestFreeCatBoxOpen() {
    // The player and content are only tested for being there. No box index is stored, because the
    // applier uses the fixed FREE_BOX_INDEX row.
    if (!ProcessorNotices::PlayerOrLog("opening the free cat box") ||
        !ProcessorNotices::ContentOrLog("opening the free cat box"))
        return;
    // The timer is the server's to check.
    _account.SendSigned(this, NetworkProtocolType::CAT_TIMER_BOX_OPEN,
                        NetworkGenerator::MakeDefaultCheckData(NetworkProtocolType::CAT_TIMER_BOX_OPEN));
}

void PetShopProcessor::RequestCatBoxSend(int32_t boxIndex, const std::string& targetUserId) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("sending a gift box");
    ResourceManager* resource = ProcessorNotices::ContentOrLog("sending a gift box");
    if (!player || !resource) return;
    // The sender pays the same table price as for opening the box, so the check is the same as in
    // RequestCatBoxOpen.
    if (!player->IsEnoughGem(Gems(resource->GetShopLuckyBoxBuyValue(boxIndex)))) return;
    _requestTargetUserId = targetUserId;
    // Opening and sending share this field, and the applier of either looks up the price to charge
    // through it.
    _requestBoxIndex = boxIndex;
    _account.SendSigned(this, NetworkProtocolType::PETSHOP_SEND_BOX,
                        NetworkGenerator::MakeSendCatBoxData(targetUserId));
}

// ---- direct replies ---------------------------------------------------------------------------------

void PetShopProcessor::SuccessGetAuctionCatList(const JsonValue& reply) {
    // The lists are filled before the tab page is refreshed, so the page draws the new offers.
    ParsingGetAuctionCatList(reply);
    HideSpinner(NetworkProtocolType::GET_AUCTION_CAT_LIST);
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::FailGetAuctionCatList(const JsonValue&) {
    // The reply's error is not read here. The lists stay as they were, because clearing happens
    // only in the parser.
    HideSpinner(NetworkProtocolType::GET_AUCTION_CAT_LIST);
}

// A successful direct reply only means the server accepted the operation; its block applies it.
void PetShopProcessor::SuccessPetShopAddAuction(const JsonValue&) {}
void PetShopProcessor::SuccessPetShopCancelAuction(const JsonValue&) {}
void PetShopProcessor::SuccessPetShopBuyCat(const JsonValue&) {}
void PetShopProcessor::SuccessPetShopCatBoxOpen(const JsonValue&) {}
void PetShopProcessor::SuccessPetShopFreeCatBoxOpen(const JsonValue&) {}
void PetShopProcessor::SuccessPetShopCatBoxSend(const JsonValue&) {}

void PetShopProcessor::FailPetShopAddAuction(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::PETSHOP_ADD_AUCTION);
}

void PetShopProcessor::FailPetShopCancelAuction(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::PETSHOP_CANCEL_AUCTION);
}

void PetShopProcessor::FailPetShopBuyCat(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::PETSHOP_BUY_AUCTION);
}

void PetShopProcessor::FailPetShopCatBoxOpen(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::PETSHOP_BUY_BOX);
}

void PetShopProcessor::FailPetShopFreeCatBoxOpen(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CAT_TIMER_BOX_OPEN);
}

void PetShopProcessor::FailPetShopCatBoxSend(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::PETSHOP_SEND_BOX);
}

void PetShopProcessor::ParsingGetAuctionCatList(const JsonValue& reply) {
    MarketList::LoadMarketList(
        reply,
        [](PlayerManager& player) {
            // Both lists are emptied before the first record is read, so an offer that has left
            // the market does not stay behind. This happens even when the reply has no usable
            // list.
            player.ClearPetShopMyCat();
            player.ClearPetShopUserCat();
        },
        [](PlayerManager& player, const JsonValue& record) {
            GameData::CatRecordParser::ParsePetShopCat(player, record);
        });
}

// ---- transactions from the heartbeat ----------------------------------------------------------------

void PetShopProcessor::ParsingResultSuccessPetShopAddAuction(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    // The cat moves from the owned list to the player's shop list. If it is no longer owned the
    // move is skipped, while the fee below is still subtracted.
    if (const OwnedCat* cat = player->GetOwnedCatWithSerial(_requestCatSerial)) {
        player->SetPetShopMyCat(*cat);
        // The countdown starts at the full length of the sale: 3 days give 3 * 86,400 = 259,200
        // seconds.
        player->SetPetShopMyCatRemainScheule(_requestCatSerial,
                                             ToCountdownSeconds(_requestDay * kSecondsPerDay));
        // The asking price is known only from the request, so it is written into the shop entry
        // after that entry has been made.
        if (OwnedCat* offer = player->GetPetShopMyCatWithSerial(_requestCatSerial))
            offer->_price = _requestPrice;
        // Removal comes last because cat points at the owned entry being copied. It also comes
        // before the message below, so the cat on sale is no longer owned when the game manager
        // picks one.
        player->RemoveOwnedCat(_requestCatSerial);
    }
    player->SubPlayerGem(Gems(resource->PetshopRegistrationFee()));
    // The main cat may be the one that went on sale.
    SendToGameManager("LoadFirstAvailableCat");
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::ParsingResultFailPetShopAddAuction(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void PetShopProcessor::ParsingResultSuccessPetShopCancelAuction(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    // Content tables are not needed here, as no fee or price is looked up.
    if (!JsonHelper::HasData(transaction) || !player) return;
    // The registration fee is not returned.
    if (const OwnedCat* offer = player->GetPetShopMyCatWithSerial(_requestCatSerial)) {
        // The offer is copied back to the owned list before its shop entry is removed, because the
        // pointer refers to that entry. The owned cat's breeding wait is dropped in between.
        player->SetOwnedCat(*offer);
        player->RemoveOwnedCatCrossBreedRemainScheule(_requestCatSerial);
        player->RemovePetShopMyCat(_requestCatSerial);
    }
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::ParsingResultFailPetShopCancelAuction(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void PetShopProcessor::ParsingResultSuccessPetShopBuyCat(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !ResourceManager::Instance()) return;
    // Payment and transfer depend on the same lookup: if the offer is no longer in the local list,
    // no gems are taken and no cat is added.
    if (const OwnedCat* offer = player->GetPetShopUserCatWithSerial(_requestCatSerial)) {
        // The price and the cat are both read through offer, so these uses must stay ahead of the
        // removal below.
        player->SubPlayerGem(offer->_price);
        player->SetOwnedCat(*offer);
        player->RemoveOwnedCatCrossBreedRemainScheule(_requestCatSerial);
        player->RemovePetShopUserCat(_requestCatSerial);
    }
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::ParsingResultFailPetShopBuyCat(const JsonValue& transaction) {
    // Another player bought the cat first: say so and show the market as it is now.
    if (ProcessorNotices::ShowTransactionNotice(transaction, NetworkErrorCode::OTHER_USER_DONE,
                                                kNoticeCatSoldToOther))
        RequestGetPetShopCatList();
}

// Removing the serial from the player's listed cats also answers whether it was one of them. If
// not, no notice or sound follows, though the mailbox still reloads.
void PetShopProcessor::NotifySuccessPetShopBuyCat(const JsonValue& transaction) {
    // The proceeds arrive by mail.
    MarketList::NotifyListedCatTaken(
        transaction, kNoticeOwnCatSold,
        [](PlayerManager& player, int32_t serial) { return player.RemovePetShopMyCat(serial); });
}

void PetShopProcessor::NotifyFailPetShopBuyCat(const JsonValue&) {}

// Adds the cat of an opened box to the owned list and remembers its serial. The paid and the free
// box both use it before they start the effect.
void PetShopProcessor::AddBoxCat(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    const JsonValue* addData = Member(transaction, "add_data");
    const JsonValue* cat = addData ? Member(*addData, "cat_info") : nullptr;
    // Without a cat object nothing is added and the remembered serial keeps its value; the callers
    // still play the effect and refresh the page.
    if (!cat || !cat->IsObject()) return;
    _newCatSerialIndex = GameData::CatRecordParser::ParseOwnedCat(*player, *cat);
}

void PetShopProcessor::ParsingResultSuccessPetShopCatBoxOpen(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    // The price is looked up again from the table by the stored box row, with the same
    // negative-to-0 rule as in the request.
    player->SubPlayerGem(Gems(resource->GetShopLuckyBoxBuyValue(_requestBoxIndex)));
    // Must run before the effect: with no effect manager the end handler runs at once and resets
    // the serial, which would then be set again afterwards.
    AddBoxCat(transaction);
    PlayLuckyBoxEffect();
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::ParsingResultFailPetShopCatBoxOpen(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void PetShopProcessor::ParsingResultSuccessPetShopFreeCatBoxOpen(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    AddBoxCat(transaction);
    // Minutes are held in 64 bits so that the product below cannot wrap. For example, 90 minutes
    // become 5,400 seconds, and a result beyond the 32-bit range is clamped.
    const int64_t minutes =
        resource->GetShopLuckyBoxTimerCatBoxMinute(Common::BasicConstants::FREE_BOX_INDEX);
    player->SetNextCatBoxOpenSchedule(ToCountdownSeconds(minutes * kSecondsPerMinute));
    PlayLuckyBoxEffect();
    // The assets are not refreshed, since a free box takes no gems.
    ProcessorNotices::UpdateTabPage();
}

void PetShopProcessor::ParsingResultFailPetShopFreeCatBoxOpen(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void PetShopProcessor::ParsingResultSuccessPetShopCatBoxSend(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    // The gems go as soon as the transaction is applied, without waiting for the effect. No cat is
    // added here, because the box belongs to the receiver.
    player->SubPlayerGem(Gems(resource->GetShopLuckyBoxBuyValue(_requestBoxIndex)));
    // The sender is told once the gift box effect has played.
    Engine::Ref<PetShopProcessor> self(this);
    if (Effect::EffectManager* effects = Effect::EffectManager::Instance())
        effects->ShowGiftBoxEffect([self] {
            // The callback may run after this processor is gone, so it holds a Ref and does
            // nothing when Get gives null.
            if (PetShopProcessor* shop = self.Get()) shop->OnGiftBoxEndEffect();
        });
    else
        OnGiftBoxEndEffect();
    ProcessorNotices::UpdateAssets();
}

void PetShopProcessor::ParsingResultFailPetShopCatBoxSend(const JsonValue& transaction) {
    std::optional<int32_t> code = TransactionError(transaction);
    // With no error code in the transaction there is nothing to report, so no notice shows.
    if (!code) return;
    // The gift popup stays open, so the player can correct the receiver.
    if (*code == static_cast<int32_t>(NetworkErrorCode::NOT_EXISTS_USER)) {
        ShowNotice(kNoticeGiftUserUnknown);
    } else if (*code == static_cast<int32_t>(NetworkErrorCode::ITS_ME)) {
        ShowNotice(kNoticeGiftToSelf);
    } else {
        // Codes other than the two about the receiver get the general error display. For instance,
        // ITS_ME shows notice 5012 and does not reach this line.
        ShowNetworkError(*code);
    }
}

void PetShopProcessor::NotifySuccessPetShopCatBoxSend(const JsonValue& transaction) {
    // This is the receiver's side of a gift. Nothing of the player state is changed here; the
    // player is only required to exist.
    if (!JsonHelper::HasData(transaction) || !PlayerManager::Instance()) return;
    ShowNotice(kNoticeGiftReceived);
    // The box itself arrives by mail.
    ReloadMail();
}

void PetShopProcessor::NotifyFailPetShopCatBoxSend(const JsonValue&) {}

// Both box appliers end up here, and OnLuckyBoxEndEffect follows in either case: after the effect,
// or immediately when there is no effect manager.
void PetShopProcessor::PlayLuckyBoxEffect() {
    // The box's cat is presented once the box effect has played.
    Engine::Ref<PetShopProcessor> self(this);
    if (Effect::EffectManager* effects = Effect::EffectManager::Instance())
        effects->ShowLuckyBoxEffect([self] {
            // The Ref is tested at the time of the call, so an effect that outlasts the processor
            // ends without touching it.
            if (PetShopProcessor* shop = self.Get()) shop->OnLuckyBoxEndEffect();
        });
    else
        OnLuckyBoxEndEffect();
}

void PetShopProcessor::OnLuckyBoxEndEffect() {
    // The buy-complete popup that presents the new cat arrives with the pet shop's popups; the cat is
    // already in the owned list.
    _newCatSerialIndex = 0;
}

// Runs when the gift effect ends or, without an effect manager, straight from the applier. It
// reads no request field, so a newer request does not change the notice.
void PetShopProcessor::OnGiftBoxEndEffect() {
    ShowNotice(kNoticeGiftSent);
}

void PetShopProcessor::RegisterMembers(Engine::TypeInfo<PetShopProcessor>& info) {
    // Direct-reply handlers and the two effect-end handlers can be called by these texts, so a
    // renamed method must keep the text its caller uses. The ParsingResult and Notify methods are
    // not listed.
    info.Method("SuccessGetAuctionCatList", &PetShopProcessor::SuccessGetAuctionCatList)
        .Method("FailGetAuctionCatList", &PetShopProcessor::FailGetAuctionCatList)
        .Method("SuccessPetShopAddAuction", &PetShopProcessor::SuccessPetShopAddAuction)
        .Method("FailPetShopAddAuction", &PetShopProcessor::FailPetShopAddAuction)
        .Method("SuccessPetShopCancelAuction", &PetShopProcessor::SuccessPetShopCancelAuction)
        .Method("FailPetShopCancelAuction", &PetShopProcessor::FailPetShopCancelAuction)
        .Method("SuccessPetShopBuyCat", &PetShopProcessor::SuccessPetShopBuyCat)
        .Method("FailPetShopBuyCat", &PetShopProcessor::FailPetShopBuyCat)
        .Method("SuccessPetShopCatBoxOpen", &PetShopProcessor::SuccessPetShopCatBoxOpen)
        .Method("FailPetShopCatBoxOpen", &PetShopProcessor::FailPetShopCatBoxOpen)
        .Method("SuccessPetShopFreeCatBoxOpen", &PetShopProcessor::SuccessPetShopFreeCatBoxOpen)
        .Method("FailPetShopFreeCatBoxOpen", &PetShopProcessor::FailPetShopFreeCatBoxOpen)
        .Method("SuccessPetShopCatBoxSend", &PetShopProcessor::SuccessPetShopCatBoxSend)
        .Method("FailPetShopCatBoxSend", &PetShopProcessor::FailPetShopCatBoxSend)
        .Method("OnLuckyBoxEndEffect", &PetShopProcessor::OnLuckyBoxEndEffect)
        .Method("OnGiftBoxEndEffect", &PetShopProcessor::OnGiftBoxEndEffect);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::PetShopProcessor)
