/*
 * Hands out cats from boxes, either bought with gems or free after a wait, and sends boxes as
 * presents to other players. Each operation makes its checks first and then writes the changed
 * account through ctx.tx. The two opening operations end in the same helper, which creates and
 * stores the cat and puts its record in addData. A sent box creates no cat here, only one mail for
 * each side.
 */
#include "server/rules/CatFactory.h"
#include "server/rules/CatRecords.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::BoxRules {
namespace {

// The paid box is the first row of the box table.
uint64_t PaidBoxPrice(const RuleContext& ctx) {
    // An empty table gives a price of 0, since front() of an empty list is undefined.
    const auto& boxes = ctx.economy.Boxes();
    return boxes.empty() ? 0 : boxes.front().buyValue;
}

void GiveBoxCat(RuleContext& ctx, const std::string& owner, Engine::JsonValue& addData) {
    const Cat cat = CatFactory::NewBoxCat(ctx, owner);
    ctx.tx.PutCat(cat);
    addData.Set("cat_info", CatRecords::OwnCat(ctx.tx, cat));
}

}  // namespace

NetworkErrorCode BuyBox(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    auto account = ctx.tx.GetAccount(op.userId);
    const uint64_t price = PaidBoxPrice(ctx);
    if (account->gem < price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    account->gem -= price;
    ctx.tx.PutAccount(*account);
    GiveBoxCat(ctx, op.userId, addData);
    return NO_ERROR_CODE;
}

NetworkErrorCode TimerBoxOpen(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    auto account = ctx.tx.GetAccount(op.userId);
    if (ctx.now < account->nextBoxTime) return NetworkErrorCode::NOT_YET_COOLTIME;
    const auto freeBox = ctx.economy.Box(BasicConstants::FREE_BOX_INDEX);
    // The wait counts from this opening and not from the old ready time: a 30 minute row opened at
    // second 1000 is next ready at 2800.
    account->nextBoxTime = ctx.now + (freeBox ? static_cast<int64_t>(freeBox->timerCatBoxMinute) * 60 : 0);
    ctx.tx.PutAccount(*account);
    GiveBoxCat(ctx, op.userId, addData);
    return NO_ERROR_CODE;
}

NetworkErrorCode SendBox(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    const auto receiverId = OperationShape::Text(op.data, NetworkConstants::JSON_KEY_TARGET_USER_ID);
    if (!receiverId) return NetworkErrorCode::PARAMETER_ERROR;
    // Set early, so the failures below report the receiver too.
    addData.Set("target_user_id", *receiverId);
    if (!ctx.tx.GetAccount(*receiverId)) return NetworkErrorCode::NOT_EXISTS_USER;
    if (*receiverId == op.userId) return NetworkErrorCode::ITS_ME;
    auto sender = ctx.tx.GetAccount(op.userId);
    const uint64_t price = PaidBoxPrice(ctx);
    if (sender->gem < price) return NetworkErrorCode::NOT_ENOUGH_GEM;
    sender->gem -= price;
    ctx.tx.PutAccount(*sender);

    ReceivedMail present;
    // Both mails take their index from the one "mail" sequence, so the present and the sender's
    // copy get different numbers, such as 41 and 42.
    present.index = static_cast<int32_t>(ctx.tx.NextSequence("mail"));
    present.owner = *receiverId;
    present.type = static_cast<int32_t>(MessageType::PRESENT);
    present.targetUserId = op.userId;
    present.time = ctx.now;
    ctx.tx.PutReceivedMail(present);

    SentMail sent;
    sent.index = static_cast<int32_t>(ctx.tx.NextSequence("mail"));
    sent.owner = op.userId;
    sent.targetUserId = *receiverId;
    sent.time = ctx.now;
    ctx.tx.PutSentMail(sent);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::BoxRules
