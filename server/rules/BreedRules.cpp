/*
 * Runs the breeding market: a player offers a cat at a price, withdraws the offer, or pays to
 * breed an own cat with an offered one. Breeding makes all its checks before its own first write.
 * After that it takes the gems, removes the offer, mails the offer's owner, and stores the kitten
 * along with both parents in their new cooldown.
 */
#include <algorithm>

#include "server/rules/CatFactory.h"
#include "server/rules/CatRecords.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/Relations.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::BreedRules {
namespace {

// A breeding starts the cat's wait of its cooldown row and moves it one row on (up to the last row).
void StartCooldown(RuleContext& ctx, Cat& cat) {
    // The wait must be read before the row moves on: with 5 rows, a cat on row 2 waits row 2's
    // time and then stands on row 3, while one on row 5 stays there.
    cat.breedWaitEnd = ctx.now + ctx.economy.BreedCooldownTime(cat.cooltimeIndex);
    if (cat.cooltimeIndex < ctx.economy.BreedCooldownRowCount()) cat.cooltimeIndex += 1;
}

}  // namespace

NetworkErrorCode AddAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    OfferRegistration registration;
    const auto code =
        RegisterOffer(ctx, op, OfferKind::BREED, ctx.economy.BreedRegistrationFee(), registration);
    if (code != NO_ERROR_CODE) return code;
    ctx.tx.PutAccount(registration.account);
    ctx.tx.PutOffer(registration.offer);
    return NO_ERROR_CODE;
}

NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto offer = serial ? ctx.tx.GetOffer(OfferKind::BREED, *serial) : std::nullopt;
    // A missing serial, a cat without an offer and another player's offer all give the same code.
    if (!offer || offer->owner != op.userId) return NetworkErrorCode::NOT_IN_BREED_AUCTION;
    ctx.tx.DeleteOffer(OfferKind::BREED, offer->serial);
    return NO_ERROR_CODE;
}

NetworkErrorCode Breeding(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    auto partner =
        FindOwnCat(ctx, op.userId, OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX));
    if (!partner) return NetworkErrorCode::NOT_MY_CAT;
    if (const auto code = CheckCatIsFree(ctx, *partner); code != NO_ERROR_CODE) return code;
    const auto targetSerial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_TARGET_CAT_INDEX);
    const auto offer = targetSerial ? ctx.tx.GetOffer(OfferKind::BREED, *targetSerial) : std::nullopt;
    auto target = offer ? ctx.tx.GetCat(offer->serial) : std::nullopt;
    if (!offer || !target) return NetworkErrorCode::NOT_IN_BREED_AUCTION;
    // An offer is already closed in the second it expires.
    if (offer->expires <= ctx.now) return NetworkErrorCode::EXPIRED_DATE;
    const auto kin = NearRelations(ctx.tx, *target);
    if (std::find(kin.begin(), kin.end(), partner->serial) != kin.end())
        return NetworkErrorCode::NEAR_RELATION_CAT;
    auto breeder = ctx.tx.GetAccount(op.userId);
    if (breeder->gem < offer->price) return NetworkErrorCode::NOT_ENOUGH_GEM;

    breeder->gem -= offer->price;
    ctx.tx.PutAccount(*breeder);
    ctx.tx.DeleteOffer(OfferKind::BREED, offer->serial);

    // The offer's owner gets no gems on the account here; the offer and the commission percent go
    // to SaleMail instead.
    ctx.tx.PutReceivedMail(SaleMail(ctx, MessageType::BREED_AUCTION_DONE, *offer, op.userId,
                                    ctx.economy.BreedCommissionPercent(), *target));

    // The order of the parents matters: the player's cat is recorded as the father and the offered
    // cat as the mother.
    Cat kitten = CatFactory::NewKitten(ctx, op.userId, *partner, *target);
    StartCooldown(ctx, *partner);
    StartCooldown(ctx, *target);
    ctx.tx.PutCat(*partner);
    ctx.tx.PutCat(*target);
    ctx.tx.PutCat(kitten);

    addData.Set("target_user_id", offer->owner);
    addData.Set("target_cat_serial_index", offer->serial);
    addData.Set("cat_info", CatRecords::OwnCat(ctx.tx, kitten));
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::BreedRules
