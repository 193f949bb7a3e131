/*
 * Settles the mails a player holds: receiving one pays out its gems, opens a cat if it is a
 * present, and removes it, while a sent mail is simply deleted. Both look the mail up by the index
 * in the request and refuse before any change.
 */
#include "server/rules/CatFactory.h"
#include "server/rules/CatRecords.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::MailRules {

NetworkErrorCode ReceiveMessage(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    const auto index = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_MESSAGE_INDEX);
    const auto mail = index ? ctx.tx.GetReceivedMail(*index) : std::nullopt;
    // Another player's mail gets the same answer as a missing one, so the reply does not reveal
    // that the index exists.
    if (!mail || mail->owner != op.userId) return NetworkErrorCode::NOT_EXISTS_MESSAGE;
    auto account = ctx.tx.GetAccount(op.userId);
    account->gem = Gems::AddSaturating(account->gem, mail->gem);
    ctx.tx.PutAccount(*account);
    if (mail->type == static_cast<int32_t>(MessageType::PRESENT)) {
        // A present is a box: it opens into a new cat now.
        const Cat cat = CatFactory::NewBoxCat(ctx, op.userId);
        ctx.tx.PutCat(cat);
        addData.Set("cat_info", CatRecords::OwnCat(ctx.tx, cat));
    }
    // Deleting the mail in the same transaction as the payout keeps it from being paid twice; a
    // second request finds nothing.
    ctx.tx.DeleteReceivedMail(mail->index);
    return NO_ERROR_CODE;
}

NetworkErrorCode DeleteSentMessage(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto index = OperationShape::Int(op.data, NetworkConstants::JSON_KEY_MESSAGE_INDEX);
    const auto mail = index ? ctx.tx.GetSentMail(*index) : std::nullopt;
    if (!mail || mail->owner != op.userId) return NetworkErrorCode::NOT_EXISTS_MESSAGE;
    ctx.tx.DeleteSentMail(mail->index);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::MailRules
