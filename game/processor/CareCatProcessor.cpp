#include "game/processor/CareCatProcessor.h"

#include <string_view>

#include "engine/core/SceneManager.h"
#include "game/common/BasicConstants.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using GameData::PlayerManager;
using Helper::JsonHelper;
using Interface::InterfaceManager;
using Network::NetworkGenerator;
using Network::NetworkManager;
using Resource::ResourceManager;

// A member that is present and not null.
const JsonValue* Member(const JsonValue& value, std::string_view name) {
    const JsonValue* member = value.IsObject() ? value.Find(name) : nullptr;
    return member && !member->IsNone() ? member : nullptr;
}

// The main scene's manager lives in a library above the processors, so it is reached through its
// method table, as scene objects reach each other by message.
void SendToGameManager(std::string_view method, Engine::MethodArg arg = {}) {
    Engine::SceneManager::ForEachComponent(false, [&](Engine::Component* component) {
        if (component->TypeName() != "GameManager") return true;
        component->Invoke(method, arg);
        return false;
    });
}
}  // namespace

Engine::Ref<CareCatProcessor> CareCatProcessor::instance;

CareCatProcessor* CareCatProcessor::Instance() { return instance.Get(); }

void CareCatProcessor::Awake() {
    if (!instance.Get()) instance = this;
    if (PlayerManager* player = PlayerManager::Instance()) {
        _requestUserId = player->GetPlayerName();
        _requestPrivateKey = player->PrivateKey();
    }
}

void CareCatProcessor::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// ---- requests ---------------------------------------------------------------------------------------

void CareCatProcessor::SendGameRequest(NetworkProtocolType protocol, const JsonValue& data, const char* done,
                                       const char* fail) {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return;
    JsonValue body = NetworkGenerator::MakeSignedGameRequest(protocol, data, _requestUserId, _requestPrivateKey);
    network->ExecuteNetwork(protocol, std::move(body), this, done, fail);
    if (InterfaceManager* interface = InterfaceManager::Instance()) interface->ShowSpinner(protocol);
}

void CareCatProcessor::RequestCatFeed(int32_t serial) {
    if (serial <= 0) return;
    _requestCatSerialIndex = serial;
    SendGameRequest(NetworkProtocolType::CAT_FEED, NetworkGenerator::MakeCatActionData(serial), "SuccessCatFeed",
                    "FailCatFeed");
}

void CareCatProcessor::RequestCatFoodBuy(int32_t count) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!player || !resource) return;
    // A count below one would add a negative number of snacks when the purchase comes back.
    if (count < 1) return;
    const int64_t unitPrice = resource->CatFeedBuyValue() > 0 ? resource->CatFeedBuyValue() : 0;
    if (!player->IsEnoughGem(static_cast<uint64_t>(count) * static_cast<uint64_t>(unitPrice))) return;
    _requestSnackCount = count;
    SendGameRequest(NetworkProtocolType::BUY_SNACK, NetworkGenerator::MakeBuySnack(count), "SuccessCatFoodBuy",
                    "FailCatFoodBuy");
}

void CareCatProcessor::RequestGrowthDone(int32_t serial) {
    _requestCatSerialIndex = serial;
    SendGameRequest(NetworkProtocolType::CAT_GROWTH_DONE, NetworkGenerator::MakeCatActionData(serial),
                    "SuccessGrowthDone", "FailGrowthDone");
}

void CareCatProcessor::RequestGrowthTimeReduce(int32_t serial, uint64_t price) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    if (!player->IsEnoughGem(price)) return;
    _requestCatSerialIndex = serial;
    _requestPrice = price;
    SendGameRequest(NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, NetworkGenerator::MakeCatActionData(serial),
                    "SuccessGrowthReduceTime", "FailGrowthReduceTime");
}

void CareCatProcessor::RequestBreedWaitingTimeReduce(int32_t serial, uint64_t price) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    if (!player->IsEnoughGem(price)) return;
    _requestCatSerialIndex = serial;
    _requestPrice = price;
    SendGameRequest(NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, NetworkGenerator::MakeCatActionData(serial),
                    "SuccessBreedWaitingReduceTime", "FailBreedWaitingReduceTime");
}

// ---- direct replies ---------------------------------------------------------------------------------

void CareCatProcessor::ShowReplyError(const JsonValue& reply, NetworkProtocolType protocol) {
    InterfaceManager* interface = InterfaceManager::Instance();
    if (!interface) return;
    if (JsonHelper::HasMember(reply, "error_code")) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
    }
    interface->HideSpinner(protocol);
}

// A successful direct reply only means the server accepted the operation; its block applies it.
void CareCatProcessor::SuccessCatFeed(const JsonValue&) {}
void CareCatProcessor::SuccessCatFoodBuy(const JsonValue&) {}
void CareCatProcessor::SuccessGrowthDone(const JsonValue&) {}
void CareCatProcessor::SuccessGrowthReduceTime(const JsonValue&) {}
void CareCatProcessor::SuccessBreedWaitingReduceTime(const JsonValue&) {}

void CareCatProcessor::FailCatFeed(const JsonValue& reply) { ShowReplyError(reply, NetworkProtocolType::CAT_FEED); }

void CareCatProcessor::FailCatFoodBuy(const JsonValue& reply) {
    ShowReplyError(reply, NetworkProtocolType::BUY_SNACK);
}

void CareCatProcessor::FailGrowthDone(const JsonValue& reply) {
    ShowReplyError(reply, NetworkProtocolType::CAT_GROWTH_DONE);
}

void CareCatProcessor::FailGrowthReduceTime(const JsonValue& reply) {
    ShowReplyError(reply, NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME);
}

void CareCatProcessor::FailBreedWaitingReduceTime(const JsonValue& reply) {
    ShowReplyError(reply, NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME);
}

// ---- transactions from the heartbeat ----------------------------------------------------------------

void CareCatProcessor::ShowTransactionError(const JsonValue& transaction) {
    const JsonValue* addData = Member(transaction, "add_data");
    if (!addData) return;
    if (InterfaceManager* interface = InterfaceManager::Instance()) {
        interface->ShowNetworkErrorPopup(JsonHelper::GetInt(*addData, "error_result", 0));
    }
}

void CareCatProcessor::ParsingResultSuccessCatFeed(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    const GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(_requestCatSerialIndex);
    if (!cat) return;

    const Helper::DateTime now = Helper::DateTime::Now();
    // Whole seconds since the last feeding, fractions cut off.
    const int64_t elapsedSeconds = (now - cat->_lastFeedTime).Ticks() / Helper::DateTime::TicksPerSecond;
    const int32_t left = resource->CalculateCurrentSatiety(cat->_satiety, elapsedSeconds);
    const int32_t satiety = resource->CalculateFedSatiety(left, Common::BasicConstants::CAT_SATIETY_MAX);
    const int32_t nature = cat->_nature;
    // The feeding happened on this device now: stored as device time, not as a server time to shift.
    player->SetOwnedCatSatiety(_requestCatSerialIndex, now, satiety);

    const uint64_t snacks = player->GetPlayerSnack();
    player->SetPlayerSnack(snacks > 0 ? snacks - 1 : 0);

    // The main cat shows its new mood.
    SendToGameManager("LoadCatResource", static_cast<int>(_requestCatSerialIndex));

    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) {
        sound->PlaySFX(resource->GetCatAttrPersonalitySound(nature));
    }
}

void CareCatProcessor::ParsingResultFailCatFeed(const JsonValue& transaction) { ShowTransactionError(transaction); }

void CareCatProcessor::ParsingResultSuccessCatFoodBuy(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    ResourceManager* resource = ResourceManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !resource) return;
    const uint64_t count = _requestSnackCount > 0 ? static_cast<uint64_t>(_requestSnackCount) : 0;
    const uint64_t unitPrice = resource->CatFeedBuyValue() > 0 ? static_cast<uint64_t>(resource->CatFeedBuyValue()) : 0;
    player->SetPlayerSnack(player->GetPlayerSnack() + count);
    player->SubPlayerGem(count * unitPrice);
}

void CareCatProcessor::ParsingResultFailCatFoodBuy(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CareCatProcessor::ParsingResultSuccessGrowthDone(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player || !ResourceManager::Instance()) return;
    if (!player->GetOwnedCatWithSerial(_requestCatSerialIndex)) return;
    player->RemoveOwnedCatGrowthScheule(_requestCatSerialIndex);
}

void CareCatProcessor::ParsingResultFailGrowthDone(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CareCatProcessor::ParsingResultSuccessGrowthReduceTime(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    // The growth stays active at zero: the kitten still waits for the player's growth-done tap.
    player->SetOwnedCatGrowthScheule(_requestCatSerialIndex, 0);
    player->SubPlayerGem(_requestPrice);
}

void CareCatProcessor::ParsingResultFailGrowthReduceTime(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

void CareCatProcessor::ParsingResultSuccessBreedWaitingReduceTime(const JsonValue& transaction) {
    PlayerManager* player = PlayerManager::Instance();
    if (!JsonHelper::HasData(transaction) || !player) return;
    player->RemoveOwnedCatCrossBreedWatingScheule(_requestCatSerialIndex);
    player->SubPlayerGem(_requestPrice);
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance()) sound->PlaySFX("ef_0702.mp3");
}

void CareCatProcessor::ParsingResultFailBreedWaitingReduceTime(const JsonValue& transaction) {
    ShowTransactionError(transaction);
}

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
