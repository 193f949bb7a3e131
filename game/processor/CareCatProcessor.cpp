/*
 * Sends the care operations for a cat (feeding, buying snacks, finishing growth and paying to cut
 * two countdowns) and applies their results to the local player data. A request method remembers
 * the serial, count or price it asked for and sends signed data through _account. The direct reply
 * changes no player data; the matching ParsingResultSuccess method later reads the remembered
 * values back, updates the player and refreshes the screens. The remembered serial is shared by
 * feeding, growth and breeding, and the remembered price by both countdown cuts.
 */
#include "game/processor/CareCatProcessor.h"

#include "engine/core/GameObject.h"
#include "game/common/BasicConstants.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"
#include "game/processor/ProcessorNotices.h"
#include "game/resource/ResourceManager.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::PlayerManager;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using ProcessorNotices::FailReply;
using ProcessorNotices::ShowTransactionError;
using Resource::ResourceManager;

// The scene object that carries the main cat's controller.
constexpr std::string_view kMainCatObject = "MainObject";
}  // namespace

// This override replaces the base Awake, so it calls it explicitly before loading the account that
// the requests are sent through.
void CareCatProcessor::Awake() {
    RegisteredProcessor::Awake();
    _account.Load();
}

// ---- requests ---------------------------------------------------------------------------------------

void CareCatProcessor::RequestCatFeed(int32_t serial) {
    if (serial <= 0) return;
    // Remembered because ParsingResultSuccessCatFeed takes the cat from this member and not from
    // the transaction.
    _requestCatSerialIndex = serial;
    _account.SendSigned(this, NetworkProtocolType::CAT_FEED, NetworkGenerator::MakeCatActionData(serial));
}

void CareCatProcessor::RequestCatFoodBuy(int32_t count) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("buying snacks");
    ResourceManager* resource = ProcessorNotices::ContentOrLog("buying snacks");
    if (!player || !resource) return;
    // A count below one would add a negative number of snacks when the purchase comes back.
    if (count < 1) return;
    // A negative price counts as zero. Cast to unsigned as it is, -1 would become the largest
    // 64-bit number and no player could afford the purchase.
    const int64_t unitPrice = resource->CatFeedBuyValue() > 0 ? resource->CatFeedBuyValue() : 0;
    // The product is formed in 64 bits: 3 snacks at 20 gems need 60. This only checks the balance;
    // the gems are subtracted when the transaction comes back.
    if (!player->IsEnoughGem(static_cast<uint64_t>(count) * static_cast<uint64_t>(unitPrice))) return;
    // Stored only after the checks have passed, so a refused purchase leaves the count of an
    // earlier request untouched.
    _requestSnackCount = count;
    _account.SendSigned(this, NetworkProtocolType::BUY_SNACK, NetworkGenerator::MakeBuySnack(count));
}

// No gems are involved, so the serial is all that the result method needs later.
void CareCatProcessor::RequestGrowthDone(int32_t serial) {
    _requestCatSerialIndex = serial;
    _account.SendSigned(this, NetworkProtocolType::CAT_GROWTH_DONE,
                        NetworkGenerator::MakeCatActionData(serial));
}

void CareCatProcessor::RequestGrowthTimeReduce(int32_t serial, uint64_t price) {
    RequestPaidTimeReduce(NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, serial, price);
}

void CareCatProcessor::RequestBreedWaitingTimeReduce(int32_t serial, uint64_t price) {
    RequestPaidTimeReduce(NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, serial, price);
}

// Shared by the growth and the breeding cut, which differ only in the operation. The price is
// checked and remembered here but not sent, since the signed data carries only the serial.
void CareCatProcessor::RequestPaidTimeReduce(NetworkProtocolType protocol, int32_t serial, uint64_t price) {
    PlayerManager* player = ProcessorNotices::PlayerOrLog("a paid countdown cut");
    if (!player) return;
    if (!player->IsEnoughGem(price)) return;
    // Both values are written after the balance check, so a cut the player cannot afford does not
    // disturb those of an earlier request.
    _requestCatSerialIndex = serial;
    _requestPrice = price;
    _account.SendSigned(this, protocol, NetworkGenerator::MakeCatActionData(serial));
}

// ---- direct replies ---------------------------------------------------------------------------------

// A successful direct reply only means the server accepted the operation; its block applies it.
void CareCatProcessor::SuccessCatFeed(const JsonValue&) {}
void CareCatProcessor::SuccessCatFoodBuy(const JsonValue&) {}
void CareCatProcessor::SuccessGrowthDone(const JsonValue&) {}
void CareCatProcessor::SuccessGrowthReduceTime(const JsonValue&) {}
void CareCatProcessor::SuccessBreedWaitingReduceTime(const JsonValue&) {}

// The fail replies have nothing to roll back, because the request methods change no player data
// before sending.
void CareCatProcessor::FailCatFeed(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CAT_FEED);
}

void CareCatProcessor::FailCatFoodBuy(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::BUY_SNACK);
}

void CareCatProcessor::FailGrowthDone(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::CAT_GROWTH_DONE);
}

void CareCatProcessor::FailGrowthReduceTime(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME);
}

void CareCatProcessor::FailBreedWaitingReduceTime(const JsonValue& reply) {
    FailReply(reply, NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME);
}

// ---- transactions from the heartbeat ----------------------------------------------------------------

void CareCatProcessor::ParsingResultSuccessCatFeed(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(_requestCatSerialIndex);
    // The cat is looked up again when the result arrives; if the player does not own that serial,
    // no snack is used and no effect is shown.
    if (!cat) return;

    // Taken once and used both to measure the elapsed time and as the new feeding time, so the
    // next calculation starts exactly where this one ended.
    const Helper::DateTime now = Helper::DateTime::Now();
    // Whole seconds since the last feeding, fractions cut off.
    const int64_t elapsedSeconds = (now - cat->_lastFeedTime).Ticks() / Helper::DateTime::TicksPerSecond;
    // The stored satiety dates from the last feeding. It is first brought down to what is left
    // now, and the meal is then added to that remainder, with the maximum passed along.
    const int32_t left = resource->CalculateCurrentSatiety(cat->_satiety, elapsedSeconds);
    const int32_t satiety = resource->CalculateFedSatiety(left, Common::BasicConstants::CAT_SATIETY_MAX);
    // Copied before the player data is written, so the sound below does not have to read through
    // the cat pointer after SetOwnedCatSatiety has run.
    const int32_t nature = cat->_nature;
    // The feeding happened on this device now: stored as device time, not as a server time to shift.
    player->SetOwnedCatSatiety(_requestCatSerialIndex, now, satiety);

    const uint64_t snacks = player->GetPlayerSnack();
    // The count is unsigned, so subtracting one from zero would wrap around to a huge number of
    // snacks.
    player->SetPlayerSnack(snacks > 0 ? snacks - 1 : 0);

    // The main cat shows its new mood, with hearts.
    ProcessorNotices::SendToGameManager("LoadCatResource", static_cast<int>(_requestCatSerialIndex));
    // The hearts are optional: without the main object or the effect manager, the feeding still
    // counts and the sound still plays.
    if (Engine::GameObject* mainCat = Engine::GameObject::Find(kMainCatObject))
        if (Effect::EffectManager* effects = Effect::EffectManager::Instance())
            effects->ShowHeartEffect(mainCat);

    ProcessorNotices::PlaySound(resource->GetCatAttrPersonalitySound(nature));
    ProcessorNotices::RefreshCareCatInfo();
}

void CareCatProcessor::ParsingResultFailCatFeed(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

// Applies the purchase from the remembered count and the unit price read now. With a count of 3
// and a price of 20, the player gains 3 snacks and loses 60 gems.
void CareCatProcessor::ParsingResultSuccessCatFoodBuy(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    // A count of zero or less becomes 0, so a result without a remembered purchase adds no snacks
    // and costs nothing.
    const uint64_t count = _requestSnackCount > 0 ? static_cast<uint64_t>(_requestSnackCount) : 0;
    const uint64_t unitPrice =
        resource->CatFeedBuyValue() > 0 ? static_cast<uint64_t>(resource->CatFeedBuyValue()) : 0;
    player->SetPlayerSnack(player->GetPlayerSnack() + count);
    player->SubPlayerGem(count * unitPrice);
    // The screens are refreshed after both balances have been changed, so that they can show the
    // new numbers.
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::RefreshCareCatInfo();
}

void CareCatProcessor::ParsingResultFailCatFoodBuy(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

// Ends the growth by removing its schedule entry, whereas the paid cut only sets the remaining
// time to zero and keeps the entry.
void CareCatProcessor::ParsingResultSuccessGrowthDone(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !ResourceManager::Instance()) return;
    if (!player->GetOwnedCatWithSerial(_requestCatSerialIndex)) return;
    player->RemoveOwnedCatGrowthScheule(_requestCatSerialIndex);
    ProcessorNotices::UpdateTabPage();
    ProcessorNotices::RefreshCareCatInfo();
}

// A failed transaction is only reported. Snacks, gems and schedules are changed in the success
// methods alone, so there is nothing to give back.
void CareCatProcessor::ParsingResultFailGrowthDone(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CareCatProcessor::ParsingResultSuccessGrowthReduceTime(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    // The growth stays active at zero: the kitten still waits for the player's growth-done tap.
    player->SetOwnedCatGrowthScheule(_requestCatSerialIndex, 0);
    // The gems are taken here and not when the request is sent, so a cut that fails costs the
    // player nothing.
    player->SubPlayerGem(_requestPrice);
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
    ProcessorNotices::RefreshCareCatInfo();
}

void CareCatProcessor::ParsingResultFailGrowthReduceTime(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CareCatProcessor::ParsingResultSuccessBreedWaitingReduceTime(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    // Unlike the growth cut, this removes the entry outright, so the wait is over without a
    // further request from the player.
    player->RemoveOwnedCatCrossBreedWatingScheule(_requestCatSerialIndex);
    player->SubPlayerGem(_requestPrice);
    // The effect is skipped when there is no effect manager; the schedule and the gems have been
    // updated by then.
    if (Effect::EffectManager* effects = Effect::EffectManager::Instance()) effects->ShowCooltimeEndEffect();
    ProcessorNotices::PlaySound("ef_0702.mp3");
    ProcessorNotices::UpdateAssets();
    ProcessorNotices::UpdateTabPage();
    ProcessorNotices::RefreshCareCatInfo();
}

void CareCatProcessor::ParsingResultFailBreedWaitingReduceTime(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

// Replies find their handler by these strings, so they must match the names the operation table
// gives for each operation. The empty success handlers are listed as well, while the ParsingResult
// methods are not registered here.
void CareCatProcessor::RegisterMembers(Engine::TypeInfo<CareCatProcessor>& info) {
    info.Method("SuccessCatFeed", &CareCatProcessor::SuccessCatFeed)
        .Method("FailCatFeed", &CareCatProcessor::FailCatFeed)
        .Method("SuccessCatFoodBuy", &CareCatProcessor::SuccessCatFoodBuy)
        .Method("FailCatFoodBuy", &CareCatProcessor::FailCatFoodBuy)
        .Method("SuccessGrowthDone", &CareCatProcessor::SuccessGrowthDone)
        .Method("FailGrowthDone", &CareCatProcessor::FailGrowthDone)
        .Method("SuccessGrowthReduceTime", &CareCatProcessor::SuccessGrowthReduceTime)
        .Method("FailGrowthReduceTime", &CareCatProcessor::FailGrowthReduceTime)
        .Method("SuccessBreedWaitingReduceTime", &CareCatProcessor::SuccessBreedWaitingReduceTime)
        .Method("FailBreedWaitingReduceTime", &CareCatProcessor::FailBreedWaitingReduceTime);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::CareCatProcessor)
