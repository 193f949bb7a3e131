/*
 * Creates and deletes player accounts inside the transaction of the RuleContext, with a returned
 * code that tells whether the operation was carried out.
 */
#include "server/config/ServerConfig.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/store/Store.h"

namespace PawmarkServer::AccountRules {

NetworkErrorCode CreateAccount(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue& addData) {
    // Set before any check, so a refused request still has the key in addData.
    addData.Set("publickey", op.publicKey);
    const auto userId = OperationShape::Text(op.data, NetworkConstants::JSON_KEY_USERID);
    if (!userId || !OperationShape::IsValidUserId(*userId)) return NetworkErrorCode::PARAMETER_ERROR;
    // A taken id is refused here, because the PutAccount below must not replace another player's
    // account.
    if (ctx.tx.GetAccount(*userId)) return NetworkErrorCode::ALREADY_EXISTS_USER;
    Account account;
    account.userId = *userId;
    account.publicKey = op.publicKey;
    account.gem = ctx.config.startGem;
    account.food = ctx.config.startFood;
    account.nextBoxTime = ctx.now;  // the first free box is ready at once
    ctx.tx.PutAccount(account);
    return NO_ERROR_CODE;
}

NetworkErrorCode Unregistration(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    ctx.tx.DeleteAccount(op.userId);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::AccountRules
