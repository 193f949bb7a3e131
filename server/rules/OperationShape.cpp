/*
 * Reads typed members out of a request's JSON and decides whether the data has the shape its
 * operation needs. The typed readers return an empty optional rather than a default, and both
 * Matches and the rules build on them. Only shape is judged here: listing days of 99 pass Matches
 * and are refused later by RegisterOffer. Freshness parses what makes signed data single-use, and
 * NeedsFreshness tells which operations require it.
 */
#include "server/rules/OperationShape.h"

#include "game/helper/StringHelper.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/ledger/ReplayGuard.h"

namespace PawmarkServer {

std::optional<int32_t> OperationShape::Int(const Engine::JsonValue& data, std::string_view name) {
    const auto& value = data[name];
    // A number the parser holds as a long is refused, not cut down to 32 bits.
    if (!value.IsInt()) return std::nullopt;
    return value.AsInt();
}

std::optional<uint64_t> OperationShape::UInt64(const Engine::JsonValue& data, std::string_view name) {
    const auto& value = data[name];
    // Small numbers arrive as int and larger ones as long, so both forms are read. Negative values
    // are refused before the cast, since -1 would otherwise become the largest uint64_t.
    if (value.IsInt()) {
        if (value.AsInt() < 0) return std::nullopt;
        return static_cast<uint64_t>(value.AsInt());
    }
    if (value.IsLong()) {
        // The sign is tested only for signed longs; an unsigned value above the int64_t range
        // would look negative through AsLong.
        if (!value.IsUnsigned() && value.AsLong() < 0) return std::nullopt;
        return value.AsULong();
    }
    return std::nullopt;
}

std::optional<std::string> OperationShape::Text(const Engine::JsonValue& data, std::string_view name) {
    const auto& value = data[name];
    if (!value.IsString()) return std::nullopt;
    return value.AsString();
}

std::optional<OperationShape::SignedFreshness> OperationShape::Freshness(const Engine::JsonValue& data) {
    const auto nonce = Text(data, SIGNED_NONCE_KEY);
    const auto time = Text(data, SIGNED_TIME_KEY);
    // Both members must be present and the nonce well formed before the time is parsed; one bad
    // member voids the whole result, so a caller never gets half of it.
    if (!nonce || !time || !ReplayGuard::IsNonceText(*nonce)) return std::nullopt;
    const auto seconds = ParseDateText(*time);
    if (!seconds) return std::nullopt;
    return SignedFreshness{*nonce, *seconds};
}

bool OperationShape::NeedsFreshness(NetworkProtocolType operation) {
    // The same operations the client stamps (NetworkGenerator::IsSingleUse; a test holds them equal).
    return IsLedgerOperation(operation) && operation != NetworkProtocolType::CREATE_ACCOUNT &&
           operation != NetworkProtocolType::CASH_VERIFY;
}

bool OperationShape::IsValidUserId(const std::string& userId) {
    // The client's own sign-up check: ASCII letters and digits only, so the length is the byte count.
    using Pawmark::Helper::StringHelper;
    // The character check comes first because the length limits count characters, which equal
    // bytes only for ASCII.
    return StringHelper::CheckStringEnglishNumber(userId) &&
           StringHelper::CheckStringLength(userId, BasicConstants::USER_ID_MIN_LENGTH,
                                           BasicConstants::USER_ID_MAX_LENGTH);
}

bool OperationShape::Matches(NetworkProtocolType operation, const Engine::JsonValue& data) {
    if (!data.IsObject()) return false;
    // The client's operation table names the data builder each operation's request is made with.
    const auto* entry = Pawmark::Network::NetworkGenerator::FindOperation(operation);
    // An operation absent from the client's table has no known shape and is refused.
    if (entry == nullptr) return false;
    using DataKind = Pawmark::Network::NetworkGenerator::DataKind;
    switch (entry->data) {
        case DataKind::CreateAccount: {
            const auto id = Text(data, NetworkConstants::JSON_KEY_USERID);
            return id && IsValidUserId(*id);
        }
        case DataKind::DefaultCheck: {
            // The signed text names its own operation, so a signed login cannot be replayed as another one.
            const auto path = Text(data, NetworkConstants::JSON_KEY_CHECK_DATA);
            return path && *path == OperationPath(operation);
        }
        case DataKind::AddAuction:
            // The && tests whether each optional holds a value, not the value itself, so a cat
            // index of 0 still counts as present. A negative price fails here because UInt64
            // returns nothing for it.
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX) &&
                   UInt64(data, NetworkConstants::JSON_KEY_PRICE) &&
                   Int(data, NetworkConstants::JSON_KEY_DAY);
        case DataKind::CatAction:
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX).has_value();
        case DataKind::CatBreeding:
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX) &&
                   Int(data, NetworkConstants::JSON_KEY_TARGET_CAT_INDEX);
        case DataKind::BuySnack:
            return Int(data, NetworkConstants::JSON_KEY_COUNT).has_value();
        case DataKind::SendCatBox:
            return Text(data, NetworkConstants::JSON_KEY_TARGET_USER_ID).has_value();
        case DataKind::Message:
            return Int(data, NetworkConstants::JSON_KEY_MESSAGE_INDEX).has_value();
        case DataKind::Purchase: {
            // The store's receipt, passed on by the client as it came.
            const auto& time = data["purchase_time"];
            return Text(data, "product_id") && Text(data, "transaction_id") && Text(data, "signature") &&
                   (time.IsString() || time.IsInt() || time.IsLong());
        }
        case DataKind::CheckingBlockHashResult:
            return Text(data, NetworkConstants::JSON_KEY_HASH) &&
                   Text(data, NetworkConstants::JSON_KEY_RESULT_HASH);
        case DataKind::None:
            return true;
    }
    // Reached only when the table holds a kind without a case above; such data is refused.
    return false;
}

}  // namespace PawmarkServer
