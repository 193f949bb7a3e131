#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/NetworkProtocolType.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Processor {

// Polls the server with the hash of the newest known block and replays the transactions of the blocks
// that followed: the player's own operations complete (their result applier runs and their spinner key
// is released), and other players' operations that concern this player notify it. The same poll
// carries the server's occasional order to hash a block, answered with the computed hash.
//
// One lives in the title scene (so that a sign-up completes) and one in the main scene. While the
// block hash is empty no heartbeat goes out; at most one is in flight at a time.
class HeartBeatProcessor : public RegisteredProcessor<HeartBeatProcessor> {
public:
    // Told of every transaction replayed from a block, before its applier runs (the bot prints them).
    using TransactionListener =
        std::function<void(int32_t type, const Engine::JsonValue& transaction, bool succeeded)>;

    void SetTransactionListener(TransactionListener listener) { _transactionListener = std::move(listener); }

    bool Sending() const { return _sending; }
    void SetSending(bool sending) { _sending = sending; }
    const std::string& BlockHash() const { return _blockHash; }
    void SetBlockHash(std::string blockHash) { _blockHash = std::move(blockHash); }
    const std::string& LastCheckingBlockHash() const { return _lastCheckingBlockHash; }
    void SetLastCheckingBlockHash(std::string hash) { _lastCheckingBlockHash = std::move(hash); }
    float CallTime() const { return _callTime; }
    void SetCallTime(float callTime) { _callTime = callTime; }
    // The user id whose transactions count as the player's own.
    const std::string& RequestUserId() const { return _requestUserId; }

    void RequestHeartBeat();
    void RequestCheckingBlockHashResult(const std::string& hash, const std::string& result);

    // Reply handlers, called by name.
    void SuccessHeartBeat(const Engine::JsonValue& reply);
    void FailHeartBeat(const Engine::JsonValue& reply);
    void SuccessCheckingBlockHashResult(const Engine::JsonValue& reply);
    void FailCheckingBlockHashResult(const Engine::JsonValue& reply);

    // Stores the new block hash, answers a hash order and replays every block of the reply.
    void ParsingHeartBeat(const Engine::JsonValue& reply);
    // Calls the applier of the transaction's operation type through its route, found by operation
    // number in one lookup; types without an applier and unknown types are ignored.
    void ClassifyHeartBeatTransation(int32_t type, const Engine::JsonValue& transaction, bool succeeded);

    // One entry per operation into the same route. Each acts only on a transaction that concerns this player.
    void ParsingHeartBeatCreateAccount(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatLogin(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopAddCatAuction(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopCancelCatAuction(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopBuyCatAuction(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatCrossBreedAddCatAuction(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatCrossBreedCancelCatAuction(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatBreeding(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatBuySnack(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatCatFeed(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopBuyBox(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopSendBox(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatMailReceiveMessage(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatMailSendMessage(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatCatBreedCooltime(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatGrowthCooltime(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatGrowthDone(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatCashVerify(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatUnregistration(const Engine::JsonValue& transaction, bool succeeded);
    void ParsingHeartBeatPetShopFreeCatBoxOpen(const Engine::JsonValue& transaction, bool succeeded);

    static void RegisterMembers(Engine::TypeInfo<HeartBeatProcessor>& info);

protected:
    void Awake() override;
    void Update() override;

private:
    // The user id of a transaction the applier may act on; nothing without player state or content.
    bool ReadTransaction(const Engine::JsonValue& transaction, std::string& userId) const;
    bool IsOwn(const std::string& userId) const { return userId == _requestUserId; }
    // The one path of every transaction: the player's own transaction runs the operation's applier and
    // releases its spinner key; a carried-out one that names this player as its target notifies it instead.
    void ApplyTransaction(Common::NetworkProtocolType type, const Engine::JsonValue& transaction,
                          bool succeeded);
    static std::string TargetUserId(const Engine::JsonValue& transaction);
    // Whether a sign-up transaction is the one this device started (its id and public key).
    static bool IsSignUpInProgress(const std::string& userId, const Engine::JsonValue& transaction);

    float _callTime = 1.0f;
    bool _sending = false;
    float _deltaTime = 0.0f;
    std::string _requestUserId;
    std::string _blockHash;
    std::string _lastCheckingBlockHash;
    TransactionListener _transactionListener;
};

}  // namespace Pawmark::Processor
