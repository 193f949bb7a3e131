#include "server/common/Protocol.h"

namespace PawmarkServer {

std::string_view OperationPath(Operation operation) {
    switch (operation) {
        case Operation::CREATE_ACCOUNT: return "/auth_create";
        case Operation::LOGIN: return "/login";
        case Operation::PETSHOP_ADD_AUCTION: return "/cat_auction";
        case Operation::PETSHOP_CANCEL_AUCTION: return "/cat_auction_cancel";
        case Operation::PETSHOP_BUY_AUCTION: return "/cat_auction_buy";
        case Operation::CROSS_BREED_ADD_AUCTION: return "/cat_breed_auction";
        case Operation::CROSS_BREED_CANCEL_AUCTION: return "/cat_breed_auction_cancel";
        case Operation::CROSS_BREED_BREEDING: return "/cat_breed";
        case Operation::BUY_SNACK: return "/cat_food_buy";
        case Operation::CAT_FEED: return "/cat_feed";
        case Operation::PETSHOP_BUY_BOX: return "/cat_box_open";
        case Operation::PETSHOP_SEND_BOX: return "/cat_box_send";
        case Operation::MAIL_RECEIVE_MESSAGE: return "/message_receive";
        case Operation::MAIL_SEND_MESSAGE_DELETE: return "/send_message_delete";
        case Operation::DECREASE_CAT_BREED_COOLTIME: return "/cat_breed_cooltime_done";
        case Operation::DECREASE_CAT_GROWTH_COOLTIME: return "/cat_growth_cooltime_done";
        case Operation::CAT_GROWTH_DONE: return "/growth_done";
        case Operation::CASH_VERIFY: return "/cash_verify";
        case Operation::UNREGISTRATION: return "/unregistration";
        case Operation::CAT_TIMER_BOX_OPEN: return "/cat_timer_box_open";
        case Operation::GET_AUCTION_CAT_LIST: return "/get_auction_cat_list";
        case Operation::GET_BREED_AUCTION_CAT_LIST: return "/get_breed_auction_cat_list";
        case Operation::GET_MAIL_LIST: return "/get_message_info";
        case Operation::GET_PEDIGREE_CAT_INFO: return "/get_cat_info";
        case Operation::GET_NEAR_RELATION_CAT_INFO: return "/get_cat_near_relation";
        case Operation::HEART_BEAT: return "/heart_beat";
        case Operation::CHECK_BLOCK_HASH_RESULT: return "/checking_block_hash_result";
    }
    return {};
}

bool IsLedgerOperation(Operation operation) {
    const auto value = static_cast<int32_t>(operation);
    return value >= 1 && value <= 20 && operation != Operation::LOGIN;
}

}  // namespace PawmarkServer
