/*
 * Looks after a player's own cats: buying food, feeding, and paying gems to cut short the wait
 * after a breeding or the growth of a kitten. Satiety and waits are worked out from stored times
 * and ctx.now when a request arrives. A kitten's growthEnd takes it through its stages: a later
 * time while it grows, a reached one when it is ready, and 0 once GrowthDone has confirmed it.
 */
#include <algorithm>
#include <limits>

#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::CareRules {
namespace {

std::optional<Cat> OwnCat(RuleContext& ctx, const PendingOperation& op) {
    return FindOwnCat(ctx, op.userId, OperationShape::Int(op.data, NetworkConstants::JSON_KEY_CAT_INDEX));
}

}  // namespace

int32_t CurrentSatiety(const RuleContext& ctx, int32_t satiety, int64_t lastFeedTime) {
    const int32_t step = ctx.economy.SatietyTime();
    // A feed time ahead of ctx.now counts as no time passed, so satiety can't rise by it. With a
    // step of 600, a cat fed to 80 loses 1900 / 600 = 3 points in 1900 seconds and stands at 77.
    const int64_t elapsed = std::max<int64_t>(0, ctx.now - lastFeedTime);
    const int64_t lost = step >= 1 ? elapsed / step : 0;
    return static_cast<int32_t>(std::max<int64_t>(0, satiety - lost));
}

// Started steps are charged in full: 61 seconds with steps of 60 at 5 gems make (61 + 59) / 60 = 2
// steps, so 10 gems. A product too large for 64 bits becomes the highest value instead of wrapping
// round to a low price.
uint64_t WaitPrice(int64_t remaining, int64_t stepSeconds, uint64_t perStep) {
    if (remaining <= 0) return 0;
    // A table without a step length charges the whole wait as one step.
    const auto steps =
        stepSeconds > 0 ? static_cast<uint64_t>((remaining + stepSeconds - 1) / stepSeconds) : 1;
    if (perStep != 0 && steps > std::numeric_limits<uint64_t>::max() / perStep)
        return std::numeric_limits<uint64_t>::max();
    return steps * perStep;
}

NetworkErrorCode BuySnack(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto count = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_COUNT);
    if (!count || *count < 1 || *count > 99) return NetworkErrorCode::PARAMETER_ERROR;
    auto account = ctx.tx.GetAccount(op.userId);
    const uint64_t price = static_cast<uint64_t>(*count) * ctx.economy.CatFeedBuyValue();
    // Dividing back shows whether the product wrapped; the test for 0 keeps that division defined.
    if (ctx.economy.CatFeedBuyValue() != 0 &&
        price / ctx.economy.CatFeedBuyValue() != static_cast<uint64_t>(*count)) {
        return NetworkErrorCode::NOT_ENOUGH_GEM;
    }
    if (account->gem < price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= price;
    account->food = Gems::AddSaturating(account->food, static_cast<uint64_t>(*count));
    ctx.tx.PutAccount(*account);
    return NO_ERROR_CODE;
}

NetworkErrorCode CatFeed(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    auto cat = OwnCat(ctx, op);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    auto account = ctx.tx.GetAccount(op.userId);
    if (account->food == 0) return NetworkErrorCode::NOT_ENOUGH_FOOD;
    // The loss up to now must be settled before lastFeedTime is reset, or the points lost since
    // the last feed would be given back. Seconds short of a full step are dropped.
    const int32_t current = CurrentSatiety(ctx, cat->satiety, cat->lastFeedTime);
    cat->satiety = std::min<int32_t>(BasicConstants::CAT_SATIETY_MAX,
                                     current + std::max(0, ctx.economy.CatFeedSatiety()));
    cat->lastFeedTime = ctx.now;
    account->food -= 1;
    ctx.tx.PutCat(*cat);
    ctx.tx.PutAccount(*account);
    return NO_ERROR_CODE;
}

NetworkErrorCode DecreaseBreedCooltime(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    auto cat = OwnCat(ctx, op);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    const int64_t remaining = cat->breedWaitEnd - ctx.now;
    // This also holds for a breedWaitEnd of 0, which stands for no wait.
    if (remaining <= 0) return NetworkErrorCode::BREED_COOLTIME_DONE;
    const uint64_t price =
        WaitPrice(remaining, ctx.economy.BreedCooldownSec(), ctx.economy.BreedCooldownSecPerValue());
    auto account = ctx.tx.GetAccount(op.userId);
    if (account->gem < price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= price;
    // Only the wait goes; cooltimeIndex keeps its row for the next breeding.
    cat->breedWaitEnd = 0;
    ctx.tx.PutCat(*cat);
    ctx.tx.PutAccount(*account);
    return NO_ERROR_CODE;
}

NetworkErrorCode DecreaseGrowthCooltime(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    auto cat = OwnCat(ctx, op);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    if (cat->growthEnd == 0) return NetworkErrorCode::NOT_GROWTH_CAT;
    const int64_t remaining = cat->growthEnd - ctx.now;
    if (remaining <= 0) return NetworkErrorCode::GROWTH_COOLTIME_DONE;
    const uint64_t price = WaitPrice(remaining, ctx.economy.GrowthSec(), ctx.economy.GrowthSecPerValue());
    auto account = ctx.tx.GetAccount(op.userId);
    if (account->gem < price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= price;
    cat->growthEnd = ctx.now;  // grown, still to be confirmed with the growth-done request
    ctx.tx.PutCat(*cat);
    ctx.tx.PutAccount(*account);
    return NO_ERROR_CODE;
}

NetworkErrorCode GrowthDone(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    auto cat = OwnCat(ctx, op);
    if (!cat) return NetworkErrorCode::NOT_MY_CAT;
    if (cat->growthEnd == 0) return NetworkErrorCode::NOT_GROWTH_CAT;
    // An end equal to ctx.now passes, so a kitten whose growth was just paid off can be confirmed
    // in the same second.
    if (cat->growthEnd > ctx.now) return NetworkErrorCode::NOT_GROWTH_COOLTIME;
    cat->growthEnd = 0;
    ctx.tx.PutCat(*cat);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::CareRules
