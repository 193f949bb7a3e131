#pragma once

#include <cstdint>
#include <string>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/NetworkProtocolType.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::Processor {

// The care operations on the player's own cats: feeding one snack, buying snacks with gems,
// confirming a grown kitten, and paying gems to end a growth or a breeding wait at once.
//
// Each request is a signed game operation whose direct reply only reports errors. Its effect is applied
// when the heartbeat brings the player's transaction back in a block and calls the matching
// ParsingResult... applier; the applier uses the values stored when the request was sent, never values
// read from the transaction.
class CareCatProcessor : public RegisteredProcessor<CareCatProcessor> {
public:
    // Feeds the cat one snack; a serial of 0 or less sends nothing.
    void RequestCatFeed(int32_t serial);
    // Buys count snacks (at least one); sends nothing unless the player has count x the snack price.
    void RequestCatFoodBuy(int32_t count);
    // Confirms that the kitten's growth time has run out.
    void RequestGrowthDone(int32_t serial);
    // Ends the kitten's growth time for price gems; the price stays on the device, and nothing is sent
    // unless the player has it.
    void RequestGrowthTimeReduce(int32_t serial, uint64_t price);
    // Ends the cat's breeding wait for price gems, as above.
    void RequestBreedWaitingTimeReduce(int32_t serial, uint64_t price);

    // Direct-reply handlers, called by name. The done handlers change nothing.
    void SuccessCatFeed(const Engine::JsonValue& reply);
    void FailCatFeed(const Engine::JsonValue& reply);
    void SuccessCatFoodBuy(const Engine::JsonValue& reply);
    void FailCatFoodBuy(const Engine::JsonValue& reply);
    void SuccessGrowthDone(const Engine::JsonValue& reply);
    void FailGrowthDone(const Engine::JsonValue& reply);
    void SuccessGrowthReduceTime(const Engine::JsonValue& reply);
    void FailGrowthReduceTime(const Engine::JsonValue& reply);
    void SuccessBreedWaitingReduceTime(const Engine::JsonValue& reply);
    void FailBreedWaitingReduceTime(const Engine::JsonValue& reply);

    // Result appliers, called by the heartbeat with the player's transaction.
    void ParsingResultSuccessCatFeed(const Engine::JsonValue& transaction);
    void ParsingResultFailCatFeed(const Engine::JsonValue& transaction);
    void ParsingResultSuccessCatFoodBuy(const Engine::JsonValue& transaction);
    void ParsingResultFailCatFoodBuy(const Engine::JsonValue& transaction);
    void ParsingResultSuccessGrowthDone(const Engine::JsonValue& transaction);
    void ParsingResultFailGrowthDone(const Engine::JsonValue& transaction);
    void ParsingResultSuccessGrowthReduceTime(const Engine::JsonValue& transaction);
    void ParsingResultFailGrowthReduceTime(const Engine::JsonValue& transaction);
    void ParsingResultSuccessBreedWaitingReduceTime(const Engine::JsonValue& transaction);
    void ParsingResultFailBreedWaitingReduceTime(const Engine::JsonValue& transaction);

    // What the last requests stored for their appliers.
    int32_t RequestCatSerialIndex() const { return _requestCatSerialIndex; }
    uint64_t RequestPrice() const { return _requestPrice; }
    int32_t RequestSnackCount() const { return _requestSnackCount; }

    static void RegisterMembers(Engine::TypeInfo<CareCatProcessor>& info);

protected:
    void Awake() override;

private:
    // Ends a growth or a breeding wait for price gems, stored for the applier; nothing is sent unless
    // the player has them.
    void RequestPaidTimeReduce(Common::NetworkProtocolType protocol, int32_t serial, uint64_t price);

    PlayerAccount _account;
    int32_t _requestCatSerialIndex = 0;
    uint64_t _requestPrice = 0;
    int32_t _requestSnackCount = 0;
};

}  // namespace Pawmark::Processor
