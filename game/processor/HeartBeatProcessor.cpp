/*
 * Asks the server at intervals for the blocks since the last known hash and replays their
 * transactions on this device. Update paces the requests, and _sending keeps a second one from
 * going out before the first is answered. SuccessHeartBeat stores the new hash and walks the
 * blocks; each transaction goes through ClassifyHeartBeatTransation to ApplyTransaction. There a
 * compile-time table, indexed by operation number, gives the route, and the user id decides
 * whether the applier runs, the other party is notified or nothing happens.
 */
#include "game/processor/HeartBeatProcessor.h"

#include <array>

#include "engine/core/Time.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/RefusalLog.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/JsonHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/ProcessorNotices.h"
#include "game/processor/PurchaseProcessor.h"
#include "game/processor/UserProcessor.h"

namespace Pawmark::Processor {

namespace {
using Common::NetworkProtocolType;
using Engine::JsonValue;
using Helper::JsonHelper;
using Network::NetworkGenerator;
using Network::NetworkManager;
using ProcessorNotices::HideSpinner;
constexpr auto Member = JsonHelper::Member;

// The processor that applies a transaction, or null with one debug line: a processor that is gone
// (its scene was unloaded) applies nothing.
template <class P>
P* ApplyingProcessor() {
    P* processor = P::Instance();
    // Told once per processor kind here, so that a long replay without the processor stays cheap.
    static bool told = false;
    // Each processor type has its own flag, shared by all its routes and never reset: a processor
    // that comes back and disappears again is not reported a second time.
    if (!processor && !told) {
        told = true;
        Common::RefusalLog::Missing("the " + Engine::Detail::DefaultTypeName<P>(),
                                    "applying a replayed transaction");
    }
    return processor;
}

// Runs the processor's applier for a carried-out or a refused transaction.
template <class P, void (P::*Success)(const JsonValue&), void (P::*Fail)(const JsonValue&)>
void ApplyResult(const JsonValue& transaction, bool succeeded) {
    // The appliers are template arguments, so every pair yields a plain function without state,
    // which fits the apply pointer of a route and can be put into the table at compile time.
    if (P* processor = ApplyingProcessor<P>()) (processor->*(succeeded ? Success : Fail))(transaction);
}

// For operations without a refusal applier: a refused transaction only releases the spinner.
template <class P, void (P::*Success)(const JsonValue&)>
void ApplyCarriedOut(const JsonValue& transaction, bool succeeded) {
    if (!succeeded) return;
    if (P* processor = ApplyingProcessor<P>()) (processor->*Success)(transaction);
}

template <class P, void (P::*Notify)(const JsonValue&)>
void NotifyTarget(const JsonValue& transaction) {
    if (P* processor = ApplyingProcessor<P>()) (processor->*Notify)(transaction);
}

// How the transactions of one operation type are applied.
struct TransactionRoute {
    // The player's own transaction; its spinner key (the type's number) is released around it. Null
    // for operations whose transactions carry nothing to apply (list reads, the heartbeat itself).
    void (*apply)(const JsonValue& transaction, bool succeeded) = nullptr;
    // A carried-out transaction of another player that names this one in "target_user_id" (a sale,
    // a breeding with this player's cat, a gift); null for operations without a second player.
    void (*notifyTarget)(const JsonValue& transaction) = nullptr;
    // Released before the applier, for appliers that load a scene or open what follows themselves.
    bool hideSpinnerFirst = false;
    // The sign-up in progress on this device is matched by its id and public key, not by the player's id.
    bool signUp = false;
};

// Short names for the table below.
using Care = CareCatProcessor;
using Breed = CrossBreedProcessor;
using Login = LoginProcessor;
using Mail = MailProcessor;
using Shop = PetShopProcessor;
using Purchase = PurchaseProcessor;
using User = UserProcessor;
using P = NetworkProtocolType;

// One slot per operation number, 0 included, so that the number is the index.
constexpr size_t kRouteCount = Common::EnumTraits<NetworkProtocolType>::entries.size() + 1;

// The routes indexed by operation number, as the operation table is; number 0 and the operations
// without an applier keep the empty route.
constexpr std::array<TransactionRoute, kRouteCount> MakeRoutes() {
    // Every slot starts as the empty route, with both pointers null, and set fills the ones named
    // below. The braces follow the order of the fields: in CREATE_ACCOUNT nullptr is notifyTarget,
    // false is hideSpinnerFirst and true is signUp. When a field is added or moved, these lists
    // have to follow.
    std::array<TransactionRoute, kRouteCount> routes{};
    // The enum number is the index, so no operation number may exceed the count of enum entries:
    // with three entries the slots are 0 to 3. A larger number would be an out-of-range write
    // during constant evaluation, which does not compile.
    const auto set = [&routes](P type, TransactionRoute route) { routes[static_cast<size_t>(type)] = route; };
    set(P::CREATE_ACCOUNT,
        {ApplyResult<Login, &Login::ParsingResultSuccessAuthCreate, &Login::ParsingResultFailAuthCreate>,
         nullptr, false, true});
    set(P::PETSHOP_ADD_AUCTION, {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopAddAuction,
                                             &Shop::ParsingResultFailPetShopAddAuction>});
    set(P::PETSHOP_CANCEL_AUCTION, {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopCancelAuction,
                                                &Shop::ParsingResultFailPetShopCancelAuction>});
    set(P::PETSHOP_BUY_AUCTION,
        {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopBuyCat, &Shop::ParsingResultFailPetShopBuyCat>,
         NotifyTarget<Shop, &Shop::NotifySuccessPetShopBuyCat>});
    set(P::CROSS_BREED_ADD_AUCTION, {ApplyResult<Breed, &Breed::ParsingResultSuccessCrossBreedAddAuction,
                                                 &Breed::ParsingResultFailCrossBreedAddAuction>});
    set(P::CROSS_BREED_CANCEL_AUCTION,
        {ApplyResult<Breed, &Breed::ParsingResultSuccessCrossBreedCancelAuction,
                     &Breed::ParsingResultFailCrossBreedCancelAuction>});
    set(P::CROSS_BREED_BREEDING, {ApplyResult<Breed, &Breed::ParsingResultSuccessCrossBreedBreeding,
                                              &Breed::ParsingResultFailCrossBreedBreeding>,
                                  NotifyTarget<Breed, &Breed::NofitySuccessCrossBreedBreeding>});
    set(P::BUY_SNACK,
        {ApplyResult<Care, &Care::ParsingResultSuccessCatFoodBuy, &Care::ParsingResultFailCatFoodBuy>});
    set(P::CAT_FEED,
        {ApplyResult<Care, &Care::ParsingResultSuccessCatFeed, &Care::ParsingResultFailCatFeed>});
    set(P::PETSHOP_BUY_BOX, {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopCatBoxOpen,
                                         &Shop::ParsingResultFailPetShopCatBoxOpen>});
    set(P::PETSHOP_SEND_BOX, {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopCatBoxSend,
                                          &Shop::ParsingResultFailPetShopCatBoxSend>,
                              NotifyTarget<Shop, &Shop::NotifySuccessPetShopCatBoxSend>});
    set(P::MAIL_RECEIVE_MESSAGE, {ApplyCarriedOut<Mail, &Mail::ParsingResultSuccessReceiveMessage>});
    set(P::MAIL_SEND_MESSAGE_DELETE, {ApplyCarriedOut<Mail, &Mail::ParsingResultSuccessDeleteSendMessage>});
    set(P::DECREASE_CAT_BREED_COOLTIME, {ApplyResult<Care, &Care::ParsingResultSuccessBreedWaitingReduceTime,
                                                     &Care::ParsingResultFailBreedWaitingReduceTime>});
    set(P::DECREASE_CAT_GROWTH_COOLTIME, {ApplyResult<Care, &Care::ParsingResultSuccessGrowthReduceTime,
                                                      &Care::ParsingResultFailGrowthReduceTime>});
    set(P::CAT_GROWTH_DONE,
        {ApplyResult<Care, &Care::ParsingResultSuccessGrowthDone, &Care::ParsingResultFailGrowthDone>});
    set(P::CASH_VERIFY, {ApplyCarriedOut<Purchase, &Purchase::ParsingResultSuccessBuyGem>});
    // Released first: a carried-out unregistration loads the title scene.
    set(P::UNREGISTRATION,
        {ApplyResult<User, &User::ParsingResultSuccessUnregistration, &User::ParsingResultFailUnregistration>,
         nullptr, true});
    set(P::CAT_TIMER_BOX_OPEN, {ApplyResult<Shop, &Shop::ParsingResultSuccessPetShopFreeCatBoxOpen,
                                            &Shop::ParsingResultFailPetShopFreeCatBoxOpen>,
                                nullptr, true});
    return routes;
}

constexpr std::array<TransactionRoute, kRouteCount> kRoutes = MakeRoutes();

// The route of a transaction type; the empty route for a number that is not an operation.
const TransactionRoute& RouteOf(int32_t type) {
    static constexpr TransactionRoute kNoRoute{};
    // Tested while the number is still signed: -1 cast to size_t would be a huge index. A
    // transaction whose type is missing is read as 0 and gets the empty route here, as does a
    // number beyond the table.
    if (type < 1 || type >= static_cast<int32_t>(kRouteCount)) return kNoRoute;
    return kRoutes[static_cast<size_t>(type)];
}
}  // namespace

void HeartBeatProcessor::Awake() {
    RegisteredProcessor::Awake();
    if (GameData::PlayerManager* player = GameData::PlayerManager::Instance())
        _requestUserId = player->GetPlayerName();
    // Picks up where the session stands: ParsingHeartBeat writes each new hash to NetworkManager,
    // so a processor created in a later scene does not replay blocks that an earlier one has
    // handled.
    if (NetworkManager* network = NetworkManager::Instance()) _blockHash = network->BlockHash();
    // A heartbeat that got no status at all reaches no handler; release the processor that sent it.
    NetworkManager::SetTimeOutListener(NetworkProtocolType::HEART_BEAT, [](const Network::NetworkInfo& info) {
        // A sender that is gone (its scene was unloaded) has nothing to release.
        if (auto* sender = dynamic_cast<HeartBeatProcessor*>(info.Callback().Component()))
            sender->SetSending(false);
    });
}

void HeartBeatProcessor::Update() {
    // Time is not counted while a request is open, so the interval runs from the answer to the
    // next request: with a _callTime of 5 and an answer that takes 2 seconds, requests are about 7
    // seconds apart. Without a hash there is no block to continue from, so nothing is sent.
    if (_sending || _blockHash.empty()) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime >= _callTime) {
        RequestHeartBeat();
        _deltaTime = 0.0f;
        _sending = true;
    }
}

void HeartBeatProcessor::RequestHeartBeat() {
    // Two hashes travel along: the last block this device has taken in, and the last block it was
    // ordered to check, which ParsingHeartBeat stores.
    PlayerAccount::Send(this, NetworkProtocolType::HEART_BEAT,
                        NetworkGenerator::MergeResponseData(
                            NetworkGenerator::MakeHeartBeat(_blockHash, _lastCheckingBlockHash),
                            NetworkProtocolType::HEART_BEAT));
}

void HeartBeatProcessor::RequestCheckingBlockHashResult(const std::string& hash, const std::string& result) {
    PlayerAccount::Send(this, NetworkProtocolType::CHECK_BLOCK_HASH_RESULT,
                        NetworkGenerator::MakeCheckingHashResult(
                            _requestUserId, NetworkGenerator::MakeCheckingBlockHashResult(hash, result)));
}

void HeartBeatProcessor::SuccessHeartBeat(const JsonValue& reply) {
    ParsingHeartBeat(reply);
    _sending = false;
}

void HeartBeatProcessor::FailHeartBeat(const JsonValue& reply) {
    if (JsonHelper::HasData(reply)) {
        if (Interface::InterfaceManager* interface = Interface::InterfaceManager::Instance()) {
            if (JsonHelper::HasMember(reply, "error_code")) {
                interface->ShowNetworkErrorPopup(JsonHelper::GetInt(reply, "error_code", 0));
            }
            // A failed heartbeat applies no blocks, so the spinners of operations waiting for
            // theirs would stay up; all keys are dropped, not just one.
            interface->ClearSpinnerKeySet();
            interface->HideSpinner();
        }
    }
    // Outside the conditions, so that a failure without data or without an interface still lets
    // Update send the next heartbeat.
    _sending = false;
}

void HeartBeatProcessor::SuccessCheckingBlockHashResult(const JsonValue&) {}

void HeartBeatProcessor::FailCheckingBlockHashResult(const JsonValue&) {}

void HeartBeatProcessor::ParsingHeartBeat(const JsonValue& reply) {
    // Returns before the hash moves: without a player or data the old hash stays, and the next
    // heartbeat asks again from the same block.
    if (!ProcessorNotices::PlayerOrLog("replaying the heartbeat") || !JsonHelper::HasData(reply)) return;

    std::string lastBlockHash = JsonHelper::GetString(reply, "last_block_hash", "");
    // The hash moves on before the blocks are applied. An applier may load another scene, and a
    // processor created there then starts after these blocks and does not apply them twice.
    // NetworkManager has to get the hash before the string is moved from in the next line.
    if (NetworkManager* network = NetworkManager::Instance()) network->SetBlockHash(lastBlockHash);
    _blockHash = std::move(lastBlockHash);

    // Handled before the block list, whose absence ends the method. The ordered hash is kept even
    // if the computation fails and goes out with the next heartbeat; a result is reported only
    // when CryptoCheckHash returns true.
    if (const JsonValue* order = Member(reply, "check_block_hash_info")) {
        _lastCheckingBlockHash = JsonHelper::GetString(*order, "hash", "");
        std::string computed;
        if (Utils::PawmarkCrypto::CryptoCheckHash(JsonHelper::GetString(*order, "block_info", ""),
                                                  computed)) {
            RequestCheckingBlockHashResult(_lastCheckingBlockHash, computed);
        }
    }

    const JsonValue* blocks = Member(reply, "block_list");
    if (!blocks || !blocks->IsArray()) return;
    // Blocks are applied in the order of the list, as each applier builds on the state left by the
    // one before it. Within a block the carried-out transactions come before the refused ones. The
    // two lists are tested separately, so a block with only one of them still works.
    for (const JsonValue& block : blocks->Elements()) {
        if (const JsonValue* done = Member(block, "transation_list")) {
            if (done->IsArray()) {
                for (const JsonValue& transaction : done->Elements()) {
                    ClassifyHeartBeatTransation(JsonHelper::GetInt(transaction, "type", 0), transaction,
                                                true);
                }
            }
        }
        if (const JsonValue* refused = Member(block, "excepted_transation_list")) {
            if (refused->IsArray()) {
                for (const JsonValue& transaction : refused->Elements()) {
                    ClassifyHeartBeatTransation(JsonHelper::GetInt(transaction, "type", 0), transaction,
                                                false);
                }
            }
        }
    }
}

void HeartBeatProcessor::ClassifyHeartBeatTransation(int32_t type, const JsonValue& transaction,
                                                     bool succeeded) {
    // The listener gets every transaction passed in, also those of other players and of unknown
    // types, and gets it before anything is applied. The cast below needs no range check of its
    // own, because RouteOf tests the number.
    if (_transactionListener) _transactionListener(type, transaction, succeeded);
    ApplyTransaction(static_cast<NetworkProtocolType>(type), transaction, succeeded);
}

bool HeartBeatProcessor::ReadTransaction(const JsonValue& transaction, std::string& userId) const {
    if (!ProcessorNotices::PlayerOrLog("replaying a transaction") || !JsonHelper::HasData(transaction))
        return false;
    userId = JsonHelper::GetString(transaction, "user_id", "");
    return true;
}

std::string HeartBeatProcessor::TargetUserId(const JsonValue& transaction) {
    const JsonValue* addData = Member(transaction, "add_data");
    return addData ? JsonHelper::GetString(*addData, "target_user_id", "") : std::string();
}

// This method and those after it, up to ParsingHeartBeatPetShopFreeCatBoxOpen, each apply a
// transaction as one fixed operation: the type field in the transaction is not looked at, and the
// listener is not called. Everything else, from the owner test to the spinner, happens in
// ApplyTransaction.
void HeartBeatProcessor::ParsingHeartBeatCreateAccount(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CREATE_ACCOUNT, transaction, succeeded);
}

// LOGIN has no entry in the route table, so ApplyTransaction returns at the missing applier and
// nothing changes.
void HeartBeatProcessor::ParsingHeartBeatLogin(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::LOGIN, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopAddCatAuction(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::PETSHOP_ADD_AUCTION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopCancelCatAuction(const JsonValue& transaction,
                                                                 bool succeeded) {
    ApplyTransaction(NetworkProtocolType::PETSHOP_CANCEL_AUCTION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopBuyCatAuction(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::PETSHOP_BUY_AUCTION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatCrossBreedAddCatAuction(const JsonValue& transaction,
                                                                 bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CROSS_BREED_ADD_AUCTION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatCrossBreedCancelCatAuction(const JsonValue& transaction,
                                                                    bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatBreeding(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CROSS_BREED_BREEDING, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatBuySnack(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::BUY_SNACK, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatCatFeed(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CAT_FEED, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopBuyBox(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::PETSHOP_BUY_BOX, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopSendBox(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::PETSHOP_SEND_BOX, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatMailReceiveMessage(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::MAIL_RECEIVE_MESSAGE, transaction, succeeded);
}

// Serves the deletion of a sent message, as the operation type and its applier show.
void HeartBeatProcessor::ParsingHeartBeatMailSendMessage(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatCatBreedCooltime(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatGrowthCooltime(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatGrowthDone(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CAT_GROWTH_DONE, transaction, succeeded);
}

// A refused transaction reaches no applier here, only the release of its spinner.
void HeartBeatProcessor::ParsingHeartBeatCashVerify(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CASH_VERIFY, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatUnregistration(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::UNREGISTRATION, transaction, succeeded);
}

void HeartBeatProcessor::ParsingHeartBeatPetShopFreeCatBoxOpen(const JsonValue& transaction, bool succeeded) {
    ApplyTransaction(NetworkProtocolType::CAT_TIMER_BOX_OPEN, transaction, succeeded);
}

void HeartBeatProcessor::ApplyTransaction(NetworkProtocolType type, const JsonValue& transaction,
                                          bool succeeded) {
    // Take a breeding that u1 sends with a cat of u2: on the device of u1 the applier runs, on
    // that of u2 the notification, and elsewhere nothing. An operation without an applier ends
    // before its user id is even read.
    const TransactionRoute& route = RouteOf(static_cast<int32_t>(type));
    std::string userId;
    if (!route.apply || !ReadTransaction(transaction, userId)) return;
    // Comes first, because a sign-up is matched by the id being created and not by the player's
    // own. Sign-ups of other devices end here and do not touch the spinner.
    if (route.signUp) {
        if (!IsSignUpInProgress(userId, transaction)) return;
        route.apply(transaction, succeeded);
        HideSpinner(type);
    } else if (IsOwn(userId)) {
        // Normally the spinner stays until the applier is done. For a route with hideSpinnerFirst
        // it has to go earlier, because the applier itself changes what is on the screen.
        if (route.hideSpinnerFirst) HideSpinner(type);
        route.apply(transaction, succeeded);
        // As the own case is tested first, a player who is both sender and target gets the applier
        // only and is not notified as well.
        if (!route.hideSpinnerFirst) HideSpinner(type);
    } else if (route.notifyTarget && succeeded && TargetUserId(transaction) == _requestUserId) {
        // The other player of the operation hears of it; no request of its own was waiting.
        route.notifyTarget(transaction);
    }
}

bool HeartBeatProcessor::IsSignUpInProgress(const std::string& userId, const JsonValue& transaction) {
    // An empty created id means that no sign-up is in progress. It has to be ruled out, since a
    // transaction without user_id is read as an empty id too and would otherwise match.
    LoginProcessor* login = LoginProcessor::Instance();
    // Only the sign-up in progress on this device: its id and the public key made for it.
    if (!login || login->CreateUserId().empty() || userId != login->CreateUserId()) return false;
    // The id alone does not decide: another device may have asked for the same one, and its
    // transaction carries the key made there.
    const JsonValue* addData = Member(transaction, "add_data");
    const std::string publicKey = addData ? JsonHelper::GetString(*addData, "publickey", "") : std::string();
    return publicKey == login->CreatePublicKey();
}

void HeartBeatProcessor::RegisterMembers(Engine::TypeInfo<HeartBeatProcessor>& info) {
    // The interval that Update waits for is registered as a field, next to the handlers that
    // replies look up by name. The two empty handlers are listed as well, so that their replies
    // find a method.
    info.Field("_callTime", &HeartBeatProcessor::_callTime)
        .Method("SuccessHeartBeat", &HeartBeatProcessor::SuccessHeartBeat)
        .Method("FailHeartBeat", &HeartBeatProcessor::FailHeartBeat)
        .Method("SuccessCheckingBlockHashResult", &HeartBeatProcessor::SuccessCheckingBlockHashResult)
        .Method("FailCheckingBlockHashResult", &HeartBeatProcessor::FailCheckingBlockHashResult);
}

}  // namespace Pawmark::Processor

ENGINE_REGISTER_COMPONENT(Pawmark::Processor::HeartBeatProcessor)
