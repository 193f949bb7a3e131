#include "server/config/ServerConfig.h"
#include "server/rules/CatRecords.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::PetShopRules {

constexpr uint64_t kMinimumPrice = 10;
constexpr int32_t kMaximumDays = 30;

NetworkErrorCode AddAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto price = OperationShape::UInt64(op.data, NetworkConstants::JSON_KEY_PRICE);
    const auto days = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_DAY);
    if (!price || !days || *price < kMinimumPrice || *days < 1 || *days > kMaximumDays) {
        return NetworkErrorCode::PARAMETER_ERROR;
    }
    auto cat = FindOwnCat(ctx, op.userId, serial);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    if (ctx.tx.GetOffer(OfferKind::BREED, cat->serial)) return NetworkErrorCode::IN_BREED_AUCTION;
    if (cat->breedWaitEnd > ctx.now) return NetworkErrorCode::NOT_BREED_COOLTIME;
    if (cat->growthEnd != 0) return NetworkErrorCode::NOT_GROWTH_CAT;
    auto account = ctx.tx.GetAccount(op.userId);
    const uint64_t fee = ctx.economy.PetshopRegistrationFee();
    if (account->gem < fee) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= fee;
    cat->inPetShop = true;
    cat->sold = false;
    ctx.tx.PutOffer({OfferKind::PET_SHOP, cat->serial, op.userId, *price, ctx.now + *days * ctx.config.daySeconds});
    ctx.tx.PutCat(*cat);
    ctx.tx.PutAccount(*account);
    return NO_ERROR_CODE;
}

NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto offer = serial ? ctx.tx.GetOffer(OfferKind::PET_SHOP, *serial) : std::nullopt;
    if (!offer || offer->owner != op.userId) return NetworkErrorCode::NOT_IN_AUCTION;
    ctx.tx.DeleteOffer(OfferKind::PET_SHOP, offer->serial);
    if (auto cat = ctx.tx.GetCat(offer->serial)) {
        cat->inPetShop = false;
        ctx.tx.PutCat(*cat);
    }
    return NO_ERROR_CODE;
}

NetworkErrorCode BuyAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    if (!serial) return NetworkErrorCode::PARAMETER_ERROR;
    const auto offer = ctx.tx.GetOffer(OfferKind::PET_SHOP, *serial);
    auto cat = ctx.tx.GetCat(*serial);
    if (!offer || !cat) {
        // Sold since it was offered (an earlier transaction won it) tells the buyer someone was faster.
        return cat && cat->sold && cat->owner != op.userId ? NetworkErrorCode::OTHER_USER_DONE
                                                           : NetworkErrorCode::NOT_IN_AUCTION;
    }
    if (offer->owner == op.userId) return NetworkErrorCode::MY_CAT;
    if (offer->expires <= ctx.now) return NetworkErrorCode::EXPIRED_DATE;
    auto buyer = ctx.tx.GetAccount(op.userId);
    if (buyer->gem < offer->price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    buyer->gem -= offer->price;
    ctx.tx.PutAccount(*buyer);
    ctx.tx.DeleteOffer(OfferKind::PET_SHOP, offer->serial);
    cat->owner = op.userId;
    cat->inPetShop = false;
    cat->sold = true;
    ctx.tx.PutCat(*cat);

    ReceivedMail mail;
    mail.index = static_cast<int32_t>(ctx.tx.NextSequence("mail"));
    mail.owner = offer->owner;
    mail.type = static_cast<int32_t>(MessageType::AUCTION_DONE);
    mail.targetUserId = op.userId;
    mail.time = ctx.now;
    mail.gem = offer->price - Gems::Commission(offer->price, ctx.economy.PetshopCommissionPercent());
    mail.catInfo = CatRecords::MailCat(ctx.tx, *cat).ToJson();
    ctx.tx.PutReceivedMail(mail);

    addData.Set("target_user_id", offer->owner);
    addData.Set("target_cat_serial_index", offer->serial);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::PetShopRules
