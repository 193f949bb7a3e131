/*
 * Ties each server operation to a number, a name and a URL path. The number identifies the
 * operation inside requests and blocks, while the path completes the address that
 * NetworkConstants::BaseUrl begins. Code that has a member gets its path from the table through
 * the enum helpers, so a new operation needs both an enumerator and a row.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// One value per server operation. The numbers travel as the "protocol" member of requests, as the
// transaction types of blocks and as spinner keys; the string value of each member is its URL path.
enum class NetworkProtocolType : int32_t {
    // The values are written out because they leave the client: renumbering a member would make
    // the server, and blocks already recorded, mean a different operation. New operations belong
    // at the end.
    CREATE_ACCOUNT = 1,
    LOGIN = 2,
    PETSHOP_ADD_AUCTION = 3,
    PETSHOP_CANCEL_AUCTION = 4,
    PETSHOP_BUY_AUCTION = 5,
    CROSS_BREED_ADD_AUCTION = 6,
    CROSS_BREED_CANCEL_AUCTION = 7,
    CROSS_BREED_BREEDING = 8,
    BUY_SNACK = 9,
    CAT_FEED = 10,
    // Its path is "/cat_box_open", easily confused with "/cat_timer_box_open", which belongs to
    // CAT_TIMER_BOX_OPEN.
    PETSHOP_BUY_BOX = 11,
    PETSHOP_SEND_BOX = 12,
    MAIL_RECEIVE_MESSAGE = 13,
    MAIL_SEND_MESSAGE_DELETE = 14,
    DECREASE_CAT_BREED_COOLTIME = 15,
    DECREASE_CAT_GROWTH_COOLTIME = 16,
    // These numbers overlap those of NetworkErrorCode: 17 is this operation here but
    // BREED_COOLTIME_DONE there. Being separate enum classes, the two cannot be compared without a
    // cast.
    CAT_GROWTH_DONE = 17,
    CASH_VERIFY = 18,
    UNREGISTRATION = 19,
    CAT_TIMER_BOX_OPEN = 20,
    // The paths of 21 to 25 start with "/get_", but the rest may differ from the member name:
    // GET_MAIL_LIST goes to "/get_message_info".
    GET_AUCTION_CAT_LIST = 21,
    GET_BREED_AUCTION_CAT_LIST = 22,
    GET_MAIL_LIST = 23,
    GET_PEDIGREE_CAT_INFO = 24,
    GET_NEAR_RELATION_CAT_INFO = 25,
    HEART_BEAT = 26,
    // The next free number is 28.
    CHECK_BLOCK_HASH_RESULT = 27,
};

template <>
struct EnumTraits<NetworkProtocolType> {
    static constexpr auto entries = std::to_array<EnumEntry<NetworkProtocolType>>({
        {NetworkProtocolType::CREATE_ACCOUNT, "CREATE_ACCOUNT", "/auth_create"},
        {NetworkProtocolType::LOGIN, "LOGIN", "/login"},
        {NetworkProtocolType::PETSHOP_ADD_AUCTION, "PETSHOP_ADD_AUCTION", "/cat_auction"},
        {NetworkProtocolType::PETSHOP_CANCEL_AUCTION, "PETSHOP_CANCEL_AUCTION", "/cat_auction_cancel"},
        {NetworkProtocolType::PETSHOP_BUY_AUCTION, "PETSHOP_BUY_AUCTION", "/cat_auction_buy"},
        {NetworkProtocolType::CROSS_BREED_ADD_AUCTION, "CROSS_BREED_ADD_AUCTION", "/cat_breed_auction"},
        {NetworkProtocolType::CROSS_BREED_CANCEL_AUCTION, "CROSS_BREED_CANCEL_AUCTION",
         "/cat_breed_auction_cancel"},
        {NetworkProtocolType::CROSS_BREED_BREEDING, "CROSS_BREED_BREEDING", "/cat_breed"},
        {NetworkProtocolType::BUY_SNACK, "BUY_SNACK", "/cat_food_buy"},
        {NetworkProtocolType::CAT_FEED, "CAT_FEED", "/cat_feed"},
        {NetworkProtocolType::PETSHOP_BUY_BOX, "PETSHOP_BUY_BOX", "/cat_box_open"},
        {NetworkProtocolType::PETSHOP_SEND_BOX, "PETSHOP_SEND_BOX", "/cat_box_send"},
        {NetworkProtocolType::MAIL_RECEIVE_MESSAGE, "MAIL_RECEIVE_MESSAGE", "/message_receive"},
        {NetworkProtocolType::MAIL_SEND_MESSAGE_DELETE, "MAIL_SEND_MESSAGE_DELETE", "/send_message_delete"},
        {NetworkProtocolType::DECREASE_CAT_BREED_COOLTIME, "DECREASE_CAT_BREED_COOLTIME",
         "/cat_breed_cooltime_done"},
        {NetworkProtocolType::DECREASE_CAT_GROWTH_COOLTIME, "DECREASE_CAT_GROWTH_COOLTIME",
         "/cat_growth_cooltime_done"},
        {NetworkProtocolType::CAT_GROWTH_DONE, "CAT_GROWTH_DONE", "/growth_done"},
        {NetworkProtocolType::CASH_VERIFY, "CASH_VERIFY", "/cash_verify"},
        {NetworkProtocolType::UNREGISTRATION, "UNREGISTRATION", "/unregistration"},
        {NetworkProtocolType::CAT_TIMER_BOX_OPEN, "CAT_TIMER_BOX_OPEN", "/cat_timer_box_open"},
        {NetworkProtocolType::GET_AUCTION_CAT_LIST, "GET_AUCTION_CAT_LIST", "/get_auction_cat_list"},
        {NetworkProtocolType::GET_BREED_AUCTION_CAT_LIST, "GET_BREED_AUCTION_CAT_LIST",
         "/get_breed_auction_cat_list"},
        {NetworkProtocolType::GET_MAIL_LIST, "GET_MAIL_LIST", "/get_message_info"},
        {NetworkProtocolType::GET_PEDIGREE_CAT_INFO, "GET_PEDIGREE_CAT_INFO", "/get_cat_info"},
        {NetworkProtocolType::GET_NEAR_RELATION_CAT_INFO, "GET_NEAR_RELATION_CAT_INFO",
         "/get_cat_near_relation"},
        {NetworkProtocolType::HEART_BEAT, "HEART_BEAT", "/heart_beat"},
        {NetworkProtocolType::CHECK_BLOCK_HASH_RESULT, "CHECK_BLOCK_HASH_RESULT",
         "/checking_block_hash_result"},
    });
};

}  // namespace Pawmark::Common
