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

// The pet shop: offering an own cat for sale for some days, cancelling the offer, buying another
// player's cat, and the official boxes (a paid box, the free box on its timer, a paid box sent as a
// gift).
//
// Signed operations only report errors in their direct reply; their effect is applied when the
// heartbeat brings the player's transaction back (ParsingResult...). The seller of a cat and the
// receiver of a gift hear of it through the Notify... appliers and reload their mail.
class PetShopProcessor : public RegisteredProcessor<PetShopProcessor> {
public:
    // Unsigned list request: replaces the pet shop's "my" and "user" lists.
    void RequestGetPetShopCatList();
    // Offers an own cat (serial above 0) for day days at a price. Sends nothing without the
    // registration fee in gems; a cat still resting after a breeding only gets a notice.
    void RequestPetShopAddAuction(int32_t serial, uint64_t price, int32_t day);
    void RequestPetShopCancelAuction(int32_t serial);
    // Buys another player's offer; sends nothing unless it is listed and the player has its price.
    void RequestPetShopBuyAuction(int32_t serial);
    // Opens, or sends as a gift, a paid box of that table row, when the player has its price. Only the
    // operation (and the receiver) goes to the server; the row stays here for the deduction.
    void RequestCatBoxOpen(int32_t boxIndex);
    // Opens the free box; its timer is the server's to check.
    void RequestFreeCatBoxOpen();
    void RequestCatBoxSend(int32_t boxIndex, const std::string& targetUserId);

    // Direct-reply handlers, called by name.
    void SuccessGetAuctionCatList(const Engine::JsonValue& reply);
    void FailGetAuctionCatList(const Engine::JsonValue& reply);
    void SuccessPetShopAddAuction(const Engine::JsonValue& reply);
    void FailPetShopAddAuction(const Engine::JsonValue& reply);
    void SuccessPetShopCancelAuction(const Engine::JsonValue& reply);
    void FailPetShopCancelAuction(const Engine::JsonValue& reply);
    void SuccessPetShopBuyCat(const Engine::JsonValue& reply);
    void FailPetShopBuyCat(const Engine::JsonValue& reply);
    void SuccessPetShopCatBoxOpen(const Engine::JsonValue& reply);
    void FailPetShopCatBoxOpen(const Engine::JsonValue& reply);
    void SuccessPetShopFreeCatBoxOpen(const Engine::JsonValue& reply);
    void FailPetShopFreeCatBoxOpen(const Engine::JsonValue& reply);
    void SuccessPetShopCatBoxSend(const Engine::JsonValue& reply);
    void FailPetShopCatBoxSend(const Engine::JsonValue& reply);

    void ParsingGetAuctionCatList(const Engine::JsonValue& reply);

    // Result appliers, called by the heartbeat with the transaction.
    void ParsingResultSuccessPetShopAddAuction(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopAddAuction(const Engine::JsonValue& transaction);
    void ParsingResultSuccessPetShopCancelAuction(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopCancelAuction(const Engine::JsonValue& transaction);
    void ParsingResultSuccessPetShopBuyCat(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopBuyCat(const Engine::JsonValue& transaction);
    void ParsingResultSuccessPetShopCatBoxOpen(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopCatBoxOpen(const Engine::JsonValue& transaction);
    void ParsingResultSuccessPetShopFreeCatBoxOpen(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopFreeCatBoxOpen(const Engine::JsonValue& transaction);
    void ParsingResultSuccessPetShopCatBoxSend(const Engine::JsonValue& transaction);
    void ParsingResultFailPetShopCatBoxSend(const Engine::JsonValue& transaction);
    // The player's cat on sale was bought; the player received a gift box.
    void NotifySuccessPetShopBuyCat(const Engine::JsonValue& transaction);
    void NotifyFailPetShopBuyCat(const Engine::JsonValue& transaction);
    void NotifySuccessPetShopCatBoxSend(const Engine::JsonValue& transaction);
    void NotifyFailPetShopCatBoxSend(const Engine::JsonValue& transaction);

    // Called when the box effects have finished playing.
    void OnLuckyBoxEndEffect();
    // The lucky box effect, with OnLuckyBoxEndEffect at its end.
    void PlayLuckyBoxEffect();
    void OnGiftBoxEndEffect();

    int32_t RequestCatSerial() const { return _requestCatSerial; }
    void SetRequestCatSerial(int32_t serial) { _requestCatSerial = serial; }
    // What the last requests stored for their appliers.
    uint64_t RequestPrice() const { return _requestPrice; }
    int32_t RequestDay() const { return _requestDay; }
    const std::string& RequestTargetUserId() const { return _requestTargetUserId; }
    int32_t RequestBoxIndex() const { return _requestBoxIndex; }
    // The cat the last box gave, until its effect has finished; 0 when none.
    int32_t NewCatSerialIndex() const { return _newCatSerialIndex; }

    static void RegisterMembers(Engine::TypeInfo<PetShopProcessor>& info);

protected:
    void Awake() override;

private:
    // Adds the box cat of the transaction, if any, to the owned cats and remembers its serial.
    void AddBoxCat(const Engine::JsonValue& transaction);

    PlayerAccount _account;
    int32_t _requestCatSerial = 0;
    uint64_t _requestPrice = 0;
    int32_t _requestDay = 0;
    std::string _requestTargetUserId;
    int32_t _requestBoxIndex = 0;
    int32_t _newCatSerialIndex = 0;
};

}  // namespace Pawmark::Processor
