/*
 * Routes each operation to its rule family and holds the steps the families share. Decide first
 * makes sure the sender has an account, then calls one handler, which reads and writes through the
 * block's transaction. Both kinds of offer pass through RegisterOffer, which uses FindOwnCat and
 * CheckCatIsFree and leaves storing to its caller. SaleMail turns a finished sale into the
 * seller's payment.
 */
#include "server/rules/RuleBook.h"

#include <limits>

#include "server/config/ServerConfig.h"
#include "server/rules/CatRecords.h"
#include "server/rules/OperationShape.h"
#include "server/store/Store.h"

namespace PawmarkServer {

namespace Gems {
uint64_t AddSaturating(uint64_t a, uint64_t b) {
    // Comparing with max - b avoids the overflow that testing a + b would cause. If a is max - 5
    // and b is 10, a exceeds max - 10 and the result is max.
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

uint64_t Commission(uint64_t price, uint32_t percent) {
    // price = 100q + r, so price * percent / 100 = q * percent + r * percent / 100.
    return (price / 100) * percent + (price % 100) * percent / 100;
}
}  // namespace Gems

std::optional<Cat> FindOwnCat(RuleContext& ctx, const std::string& userId, std::optional<int32_t> serial) {
    if (!serial) return std::nullopt;
    auto cat = ctx.tx.GetCat(*serial);
    // A cat in the pet shop counts as not found, so it cannot be offered a second time before it
    // is sold or withdrawn.
    if (!cat || cat->owner != userId || cat->inPetShop) return std::nullopt;
    return cat;
}

NetworkErrorCode CheckCatIsFree(const RuleContext& ctx, const Cat& cat) {
    if (ctx.tx.GetOffer(OfferKind::BREED, cat.serial)) return NetworkErrorCode::IN_BREED_AUCTION;
    // A wait that ends exactly now is over. The growth test below does not compare times:
    // growthEnd must be 0, so a cat whose growth time has passed is still refused until that field
    // is cleared.
    if (cat.breedWaitEnd > ctx.now) return NetworkErrorCode::NOT_BREED_COOLTIME;
    if (cat.growthEnd != 0) return NetworkErrorCode::NOT_GROWTH_CAT;
    return NO_ERROR_CODE;
}

NetworkErrorCode RegisterOffer(RuleContext& ctx, const PendingOperation& op, OfferKind kind, uint64_t fee,
                               OfferRegistration& registration) {
    constexpr uint64_t kMinimumPrice = 10;
    constexpr int32_t kMaximumDays = 30;
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto price = OperationShape::UInt64(op.data, NetworkConstants::JSON_KEY_PRICE);
    const auto days = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_DAY);
    // Price and days are tested for presence before they are dereferenced. A missing serial is
    // left to FindOwnCat and so answers NOT_MY_CAT instead.
    if (!price || !days || *price < kMinimumPrice || *days < 1 || *days > kMaximumDays) {
        return NetworkErrorCode::PARAMETER_ERROR;
    }
    auto cat = FindOwnCat(ctx, op.userId, serial);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    if (const auto code = CheckCatIsFree(ctx, *cat); code != NO_ERROR_CODE) return code;
    auto account = ctx.tx.GetAccount(op.userId);
    // Compared before subtracting because gems are unsigned; a balance equal to the fee passes.
    if (account->gem < fee) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= fee;
    // If a day were set to 60 seconds, an offer made at 1000 for one day would expire at 1060;
    // BuyAuction accepts it at 1059 and refuses it at 1060.
    registration.offer = {kind, cat->serial, op.userId, *price, ctx.now + *days * ctx.config.daySeconds};
    // The results are filled in only after every check has passed, so a refusal leaves
    // registration as the caller made it.
    registration.cat = std::move(*cat);
    registration.account = std::move(*account);
    return NO_ERROR_CODE;
}

ReceivedMail SaleMail(RuleContext& ctx, MessageType type, const Offer& offer, const std::string& buyer,
                      uint32_t commissionPercent, const Cat& cat) {
    ReceivedMail mail;
    // Takes a new number from the mail sequence, so this is to be called only once the sale is
    // certain.
    mail.index = static_cast<int32_t>(ctx.tx.NextSequence("mail"));
    mail.owner = offer.owner;
    mail.type = static_cast<int32_t>(type);
    mail.targetUserId = buyer;
    mail.time = ctx.now;
    // The commission is rounded down, so the seller gains the fraction: 250 gems at 5 percent pay
    // 238. The percent must not exceed 100, or the unsigned subtraction would wrap.
    mail.gem = offer.price - Gems::Commission(offer.price, commissionPercent);
    mail.catInfo = CatRecords::MailCat(ctx.tx, cat).ToJson();
    return mail;
}

NetworkErrorCode RuleBook::Decide(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    // Handled before the account lookup, because a new user has no account to find.
    if (op.type == NetworkProtocolType::CREATE_ACCOUNT) return AccountRules::CreateAccount(ctx, op, addData);
    // Every other operation needs the sender's account as it is in this block.
    if (!ctx.tx.GetAccount(op.userId)) return NetworkErrorCode::NOT_EXISTS_USER;
    using enum NetworkProtocolType;
    // From here the sender's account exists, which lets handlers such as BuyAuction dereference
    // GetAccount without testing it.
    switch (op.type) {
        case UNREGISTRATION:
            return AccountRules::Unregistration(ctx, op, addData);
        case BUY_SNACK:
            return CareRules::BuySnack(ctx, op, addData);
        case CAT_FEED:
            return CareRules::CatFeed(ctx, op, addData);
        case DECREASE_CAT_BREED_COOLTIME:
            return CareRules::DecreaseBreedCooltime(ctx, op, addData);
        case DECREASE_CAT_GROWTH_COOLTIME:
            return CareRules::DecreaseGrowthCooltime(ctx, op, addData);
        case CAT_GROWTH_DONE:
            return CareRules::GrowthDone(ctx, op, addData);
        case PETSHOP_ADD_AUCTION:
            return PetShopRules::AddAuction(ctx, op, addData);
        case PETSHOP_CANCEL_AUCTION:
            return PetShopRules::CancelAuction(ctx, op, addData);
        case PETSHOP_BUY_AUCTION:
            return PetShopRules::BuyAuction(ctx, op, addData);
        case CROSS_BREED_ADD_AUCTION:
            return BreedRules::AddAuction(ctx, op, addData);
        case CROSS_BREED_CANCEL_AUCTION:
            return BreedRules::CancelAuction(ctx, op, addData);
        case CROSS_BREED_BREEDING:
            return BreedRules::Breeding(ctx, op, addData);
        case PETSHOP_BUY_BOX:
            return BoxRules::BuyBox(ctx, op, addData);
        case CAT_TIMER_BOX_OPEN:
            return BoxRules::TimerBoxOpen(ctx, op, addData);
        case PETSHOP_SEND_BOX:
            return BoxRules::SendBox(ctx, op, addData);
        case MAIL_RECEIVE_MESSAGE:
            return MailRules::ReceiveMessage(ctx, op, addData);
        case MAIL_SEND_MESSAGE_DELETE:
            return MailRules::DeleteSentMessage(ctx, op, addData);
        case CASH_VERIFY:
            return CashRules::CashVerify(ctx, op, addData);
        default:
            return NetworkErrorCode::PARAMETER_ERROR;
    }
}

}  // namespace PawmarkServer
