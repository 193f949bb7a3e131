#include <algorithm>

#include "server/config/ServerConfig.h"
#include "server/rules/CatFactory.h"
#include "server/rules/CatRecords.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/Relations.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::BreedRules {
namespace {

constexpr uint64_t kMinimumPrice = 10;
constexpr int32_t kMaximumDays = 30;

// A breeding starts the cat's wait of its cooldown row and moves it one row on (up to the last row).
void StartCooldown(RuleContext& ctx, Cat& cat) {
    cat.breedWaitEnd = ctx.now + ctx.economy.BreedCooldownTime(cat.cooltimeIndex);
    if (cat.cooltimeIndex < ctx.economy.BreedCooldownRowCount()) cat.cooltimeIndex += 1;
}

}  // namespace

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
    const uint64_t fee = ctx.economy.BreedRegistrationFee();
    if (account->gem < fee) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= fee;
    ctx.tx.PutAccount(*account);
    ctx.tx.PutOffer({OfferKind::BREED, cat->serial, op.userId, *price, ctx.now + *days * ctx.config.daySeconds});
    return NO_ERROR_CODE;
}

NetworkErrorCode CancelAuction(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto serial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX);
    const auto offer = serial ? ctx.tx.GetOffer(OfferKind::BREED, *serial) : std::nullopt;
    if (!offer || offer->owner != op.userId) return NetworkErrorCode::NOT_IN_BREED_AUCTION;
    ctx.tx.DeleteOffer(OfferKind::BREED, offer->serial);
    return NO_ERROR_CODE;
}

NetworkErrorCode Breeding(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    auto partner =
        FindOwnCat(ctx, op.userId, OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX));
    if (!partner) return NetworkErrorCode::NOT_MY_CAT;
    if (ctx.tx.GetOffer(OfferKind::BREED, partner->serial)) return NetworkErrorCode::IN_BREED_AUCTION;
    if (partner->breedWaitEnd > ctx.now) return NetworkErrorCode::NOT_BREED_COOLTIME;
    if (partner->growthEnd != 0) return NetworkErrorCode::NOT_GROWTH_CAT;
    const auto targetSerial = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_TARGET_CAT_INDEX);
    const auto offer = targetSerial ? ctx.tx.GetOffer(OfferKind::BREED, *targetSerial) : std::nullopt;
    auto target = offer ? ctx.tx.GetCat(offer->serial) : std::nullopt;
    if (!offer || !target) return NetworkErrorCode::NOT_IN_BREED_AUCTION;
    if (offer->expires <= ctx.now) return NetworkErrorCode::EXPIRED_DATE;
    const auto kin = NearRelations(ctx.tx, *target);
    if (std::find(kin.begin(), kin.end(), partner->serial) != kin.end())
        return NetworkErrorCode::NEAR_RELATION_CAT;
    auto breeder = ctx.tx.GetAccount(op.userId);
    if (breeder->gem < offer->price) return NetworkErrorCode::NOT_ENOUGH_GEM;

    breeder->gem -= offer->price;
    ctx.tx.PutAccount(*breeder);
    ctx.tx.DeleteOffer(OfferKind::BREED, offer->serial);

    ReceivedMail mail;
    mail.index = static_cast<int32_t>(ctx.tx.NextSequence("mail"));
    mail.owner = offer->owner;
    mail.type = static_cast<int32_t>(MessageType::BREED_AUCTION_DONE);
    mail.targetUserId = op.userId;
    mail.time = ctx.now;
    mail.gem = offer->price - Gems::Commission(offer->price, ctx.economy.BreedCommissionPercent());
    mail.catInfo = CatRecords::MailCat(ctx.tx, *target).ToJson();
    ctx.tx.PutReceivedMail(mail);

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
