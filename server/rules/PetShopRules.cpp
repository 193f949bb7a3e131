/*
 * Lists a cat for sale, withdraws the listing, or sells the cat to another player. An offer and
 * its cat share one serial, and the cat's inPetShop flag has to change together with the offer,
 * since FindOwnCat hides a cat while the flag is set. Each function makes its checks first and
 * writes to the block's transaction afterwards.
 */
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::PetShopRules {

NetworkErrorCode AddAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    OfferRegistration registration;
    const auto code =
        RegisterOffer(ctx, op, OfferKind::PET_SHOP, ctx.economy.PetshopRegistrationFee(), registration);
    if (code != NO_ERROR_CODE) return code;
    registration.cat.inPetShop = true;
    // Clears the mark of an earlier sale, so that after a cancel a late buyer is told the cat is
    // not on offer rather than that someone else bought it.
    registration.cat.sold = false;
    ctx.tx.PutOffer(registration.offer);
    ctx.tx.PutCat(registration.cat);
    // RegisterOffer has taken the fee only from its copy of the account; this write makes the
    // charge real.
    ctx.tx.PutAccount(registration.account);
    return NO_ERROR_CODE;
}

NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto offer = serial ? ctx.tx.GetOffer(OfferKind::PET_SHOP, *serial) : std::nullopt;
    if (!offer || offer->owner != op.userId) return NetworkErrorCode::NOT_IN_AUCTION;
    // Only the listing ends here; the registration fee is not paid back.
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
    // An owner is turned away before expiry and gems are looked at, so the answer is MY_CAT even
    // for an expired offer.
    if (offer->owner == op.userId) return NetworkErrorCode::MY_CAT;
    if (offer->expires <= ctx.now) return NetworkErrorCode::EXPIRED_DATE;
    auto buyer = ctx.tx.GetAccount(op.userId);
    // This check keeps the unsigned subtraction below from wrapping; a balance equal to the price
    // is enough and leaves 0.
    if (buyer->gem < offer->price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    buyer->gem -= offer->price;
    ctx.tx.PutAccount(*buyer);
    ctx.tx.DeleteOffer(OfferKind::PET_SHOP, offer->serial);
    cat->owner = op.userId;
    cat->inPetShop = false;
    cat->sold = true;
    ctx.tx.PutCat(*cat);

    // The seller's gems travel in this mail and reach the account when it is received. The offer
    // is a copy read earlier, so its owner and price are still there after the delete.
    ctx.tx.PutReceivedMail(SaleMail(ctx, MessageType::AUCTION_DONE, *offer, op.userId,
                                    ctx.economy.PetshopCommissionPercent(), *cat));

    addData.Set("target_user_id", offer->owner);
    addData.Set("target_cat_serial_index", offer->serial);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::PetShopRules
