#include "server/rules/OperationShape.h"

#include "game/helper/StringHelper.h"

namespace PawmarkServer {

std::optional<int32_t> OperationShape::Int(const Engine::JsonValue& data, std::string_view name) {
    const auto& value = data[name];
    if (!value.IsInt()) return std::nullopt;
    return value.AsInt();
}

std::optional<uint64_t> OperationShape::UInt64(const Engine::JsonValue& data, std::string_view name) {
    const auto& value = data[name];
    if (value.IsInt()) {
        if (value.AsInt() < 0) return std::nullopt;
        return static_cast<uint64_t>(value.AsInt());
    }
    if (value.IsLong()) {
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

bool OperationShape::IsValidUserId(const std::string& userId) {
    // The client's own sign-up check: ASCII letters and digits only, so the length is the byte count.
    using Pawmark::Helper::StringHelper;
    return StringHelper::CheckStringEnglishNumber(userId) &&
           StringHelper::CheckStringLength(userId, BasicConstants::USER_ID_MIN_LENGTH,
                                           BasicConstants::USER_ID_MAX_LENGTH);
}

bool OperationShape::Matches(NetworkProtocolType operation, const Engine::JsonValue& data) {
    if (!data.IsObject()) return false;
    switch (operation) {
        case NetworkProtocolType::CREATE_ACCOUNT: {
            const auto id = Text(data, NetworkConstants::JSON_KEY_USERID);
            return id && IsValidUserId(*id);
        }
        case NetworkProtocolType::LOGIN:
        case NetworkProtocolType::PETSHOP_BUY_BOX:
        case NetworkProtocolType::UNREGISTRATION:
        case NetworkProtocolType::CAT_TIMER_BOX_OPEN: {
            // The signed text names its own operation, so a signed login cannot be replayed as another one.
            const auto path = Text(data, NetworkConstants::JSON_KEY_CHECK_DATA);
            return path && *path == OperationPath(operation);
        }
        case NetworkProtocolType::PETSHOP_ADD_AUCTION:
        case NetworkProtocolType::CROSS_BREED_ADD_AUCTION:
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX) &&
                   UInt64(data, NetworkConstants::JSON_KEY_PRICE) &&
                   Int(data, NetworkConstants::JSON_KEY_DAY);
        case NetworkProtocolType::PETSHOP_CANCEL_AUCTION:
        case NetworkProtocolType::PETSHOP_BUY_AUCTION:
        case NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION:
        case NetworkProtocolType::CAT_FEED:
        case NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME:
        case NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME:
        case NetworkProtocolType::CAT_GROWTH_DONE:
        case NetworkProtocolType::GET_PEDIGREE_CAT_INFO:
        case NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO:
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX).has_value();
        case NetworkProtocolType::CROSS_BREED_BREEDING:
            return Int(data, NetworkConstants::JSON_KEY_CAT_INDEX) &&
                   Int(data, NetworkConstants::JSON_KEY_TARGET_CAT_INDEX);
        case NetworkProtocolType::BUY_SNACK:
            return Int(data, NetworkConstants::JSON_KEY_COUNT).has_value();
        case NetworkProtocolType::PETSHOP_SEND_BOX:
            return Text(data, NetworkConstants::JSON_KEY_TARGET_USER_ID).has_value();
        case NetworkProtocolType::MAIL_RECEIVE_MESSAGE:
        case NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE:
            return Int(data, NetworkConstants::JSON_KEY_MESSAGE_INDEX).has_value();
        case NetworkProtocolType::CASH_VERIFY: {
            const auto& time = data["purchase_time"];
            return Text(data, "product_id") && Text(data, "transaction_id") && Text(data, "signature") &&
                   (time.IsString() || time.IsInt() || time.IsLong());
        }
        case NetworkProtocolType::CHECK_BLOCK_HASH_RESULT:
            return Text(data, NetworkConstants::JSON_KEY_HASH) &&
                   Text(data, NetworkConstants::JSON_KEY_RESULT_HASH);
        case NetworkProtocolType::GET_AUCTION_CAT_LIST:
        case NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST:
        case NetworkProtocolType::GET_MAIL_LIST:
        case NetworkProtocolType::HEART_BEAT:
            return true;
    }
    return false;
}

}  // namespace PawmarkServer
