#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/CatSort.h"
#include "game/common/ListCatType.h"
#include "game/common/NetworkProtocolType.h"
#include "game/processor/PlayerAccount.h"
#include "game/processor/RegisteredProcessor.h"

namespace Pawmark::GameData {
class OwnedCat;
}

namespace Pawmark::Processor {

// The breeding market: registering an own adult cat at a stud price for some days, cancelling that,
// breeding an own cat with a registered one for its price, and the market and near-relation lists.
//
// Signed operations only report errors in their direct reply; their effect is applied when the
// heartbeat brings the player's transaction back (ParsingResult...). The owner of a cat that someone
// bred with hears of it through NofitySuccessCrossBreedBreeding and reloads the mail, where the fee is.
class CrossBreedProcessor : public RegisteredProcessor<CrossBreedProcessor> {
public:
    // Unsigned list requests.
    void RequestGetCrossBreedCatList();
    void RequestGetNearRelationCatList(int32_t serial, Common::ListCatType catType);
    // Registers an own cat (serial above 0) for day days at a stud price. Sends nothing without the
    // registration fee in gems; a cat still resting after a breeding only gets a notice.
    void RequestCrossBreedAddAuction(int32_t serial, uint64_t price, int32_t day);
    void RequestCrossBreedCancelAuction(int32_t serial);
    // Breeds the own partner serial with the chosen targetSerial, found in the market list
    // (CROSSBREED_CAT) or among the owned cats (MY_CAT); sends nothing unless the player has its price.
    void RequestCrossBreedBreeding(int32_t serial, int32_t targetSerial, Common::ListCatType catType);

    // Direct-reply handlers, called by name.
    void SuccessGetBreedAuctionCatList(const Engine::JsonValue& reply);
    void FailGetBreedAuctionCatList(const Engine::JsonValue& reply);
    void SuccessGetNearRelationCatList(const Engine::JsonValue& reply);
    void FailGetNearRelationCatList(const Engine::JsonValue& reply);
    void SuccessCrossBreedAddAuction(const Engine::JsonValue& reply);
    void FailCrossBreedAddAuction(const Engine::JsonValue& reply);
    void SuccessCrossBreedCancelAuction(const Engine::JsonValue& reply);
    void FailCrossBreedCancelAuction(const Engine::JsonValue& reply);
    void SuccessCrossBreedBreeding(const Engine::JsonValue& reply);
    void FailCrossBreedBreeding(const Engine::JsonValue& reply);

    // Reply parsers: the market list replaces the breeding list, the near-relation list its own list.
    void ParsingGetBreedAuctionCatList(const Engine::JsonValue& reply);
    void ParsingGetNearRelationCatList(const Engine::JsonValue& reply);

    // Result appliers, called by the heartbeat with the transaction.
    void ParsingResultSuccessCrossBreedAddAuction(const Engine::JsonValue& transaction);
    void ParsingResultFailCrossBreedAddAuction(const Engine::JsonValue& transaction);
    void ParsingResultSuccessCrossBreedCancelAuction(const Engine::JsonValue& transaction);
    void ParsingResultFailCrossBreedCancelAuction(const Engine::JsonValue& transaction);
    void ParsingResultSuccessCrossBreedBreeding(const Engine::JsonValue& transaction);
    void ParsingResultFailCrossBreedBreeding(const Engine::JsonValue& transaction);
    // The player's registered cat was chosen by someone else's breeding.
    void NofitySuccessCrossBreedBreeding(const Engine::JsonValue& transaction);
    void NofityFailCrossBreedBreeding(const Engine::JsonValue& transaction);

    // The owned cats that may be offered as partners of the cat of the last near-relation request:
    // adult, not registered, no breeding wait left and not a near relative; ordered by sort, and
    // reversed when ascending is off.
    std::vector<GameData::OwnedCat*> GetPartnerCandidates(Common::CatSort sort, bool ascending) const;

    // What the last requests stored for their appliers.
    int32_t RequestCatSerial() const { return _requestCatSerial; }
    int32_t RequestTargetCatSerial() const { return _requestTargetCatSerial; }
    uint64_t RequestPrice() const { return _requestPrice; }
    int32_t RequestDay() const { return _requestDay; }
    Common::ListCatType RequestCatType() const { return _requestCatType; }

    static void RegisterMembers(Engine::TypeInfo<CrossBreedProcessor>& info);

protected:
    void Awake() override;

private:
    PlayerAccount _account;
    int32_t _requestCatSerial = 0;
    int32_t _requestTargetCatSerial = 0;
    uint64_t _requestPrice = 0;
    int32_t _requestDay = 0;
    Common::ListCatType _requestCatType = Common::ListCatType::MY_CAT;
};

}  // namespace Pawmark::Processor
