#pragma once

#include <optional>
#include <string>

#include "engine/base/JsonValue.h"
#include "server/rules/RuleContext.h"
#include "server/store/Records.h"

namespace PawmarkServer {

// Decides one transaction against the state of its block. On success the state has been changed
// and addData holds the operation's results; on a refusal nothing was changed and the code is returned.
class RuleBook {
public:
    static NetworkErrorCode Decide(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
};

// The operation families; each checks every rule before it changes anything.
namespace AccountRules {
NetworkErrorCode CreateAccount(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode Unregistration(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace AccountRules

namespace CareRules {
NetworkErrorCode BuySnack(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode CatFeed(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode DecreaseBreedCooltime(RuleContext& ctx, const PendingOperation& op,
                                       Engine::JsonValue& addData);
NetworkErrorCode DecreaseGrowthCooltime(RuleContext& ctx, const PendingOperation& op,
                                        Engine::JsonValue& addData);
NetworkErrorCode GrowthDone(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
// Satiety of a cat at a moment: one point lost per SatietyTime seconds since its last feeding.
int32_t CurrentSatiety(const RuleContext& ctx, int32_t satiety, int64_t lastFeedTime);
// Gems for ending a wait of remaining seconds early: each started step costs perStep.
uint64_t WaitPrice(int64_t remaining, int64_t stepSeconds, uint64_t perStep);
}  // namespace CareRules

namespace PetShopRules {
NetworkErrorCode AddAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode BuyAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace PetShopRules

namespace BreedRules {
NetworkErrorCode AddAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode Breeding(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace BreedRules

namespace BoxRules {
NetworkErrorCode BuyBox(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode TimerBoxOpen(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode SendBox(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace BoxRules

namespace MailRules {
NetworkErrorCode ReceiveMessage(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
NetworkErrorCode DeleteSentMessage(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace MailRules

namespace CashRules {
NetworkErrorCode CashVerify(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData);
}  // namespace CashRules

// The user's own cat of that serial, not one offered in the pet shop; nothing otherwise.
std::optional<Cat> FindOwnCat(RuleContext& ctx, const std::string& userId, std::optional<int32_t> serial);

// Whether a cat may be offered or bred now: not offered for breeding, its breeding wait over, grown.
NetworkErrorCode CheckCatIsFree(const RuleContext& ctx, const Cat& cat);

// A pet-shop or breeding offer of one's own cat, checked and paid for: the request's serial, price
// (at least 10 gems) and listing days (1 to 30), a free cat and the registration fee, already taken
// from the account. Nothing is stored yet; on success the caller stores what it changed.
struct OfferRegistration {
    Cat cat;
    Account account;
    Offer offer;
};
NetworkErrorCode RegisterOffer(RuleContext& ctx, const PendingOperation& op, OfferKind kind, uint64_t fee,
                               OfferRegistration& registration);

// The mail that pays the seller of an offer the price less the commission, with the cat's record.
ReceivedMail SaleMail(RuleContext& ctx, MessageType type, const Offer& offer, const std::string& buyer,
                      uint32_t commissionPercent, const Cat& cat);

// Small arithmetic shared by the families.
namespace Gems {
uint64_t AddSaturating(uint64_t a, uint64_t b);
// The part of price kept as commission, rounded down, without overflow.
uint64_t Commission(uint64_t price, uint32_t percent);
}  // namespace Gems

}  // namespace PawmarkServer
