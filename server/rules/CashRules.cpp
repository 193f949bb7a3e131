/*
 * Credits gems for a store purchase once its receipt verifies, names a known product and has not
 * been used before.
 */
#include "server/config/ServerConfig.h"
#include "server/rules/Economy.h"
#include "server/rules/OperationShape.h"
#include "server/rules/RuleBook.h"
#include "server/rules/StoreReceipt.h"
#include "server/store/Store.h"

namespace PawmarkServer::CashRules {

NetworkErrorCode CashVerify(RuleContext& ctx, const PendingOperation& op, Engine::JsonValue&) {
    const auto receipt = StoreReceipt::Verify(op.data, ctx.config.storePublicKey);
    if (!receipt) return NetworkErrorCode::INAPP_PURCHASE_ERROR;
    const auto product = ctx.economy.GemProductById(receipt->productId);
    if (!product) return NetworkErrorCode::INAPP_PURCHASE_ERROR;
    // The lookup takes no user, so a transaction spent by one player is refused for the others
    // too.
    if (ctx.tx.IsPurchaseUsed(receipt->transactionId)) return NetworkErrorCode::INAPP_PURCHASE_ERROR;
    auto account = ctx.tx.GetAccount(op.userId);
    account->gem = Gems::AddSaturating(account->gem, product->gemAmount);
    ctx.tx.PutAccount(*account);
    // Marked in the same transaction as the credit, so the receipt can't pay a second time.
    ctx.tx.MarkPurchaseUsed(receipt->transactionId, op.userId);
    return NO_ERROR_CODE;
}

}  // namespace PawmarkServer::CashRules
