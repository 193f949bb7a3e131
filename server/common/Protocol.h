#pragma once

#include <cstdint>
#include <string_view>

namespace PawmarkServer {

// Operation numbers as they travel in "protocol" and in a transaction's "type".
enum class Operation : int32_t {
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
    PETSHOP_BUY_BOX = 11,
    PETSHOP_SEND_BOX = 12,
    MAIL_RECEIVE_MESSAGE = 13,
    MAIL_SEND_MESSAGE_DELETE = 14,
    DECREASE_CAT_BREED_COOLTIME = 15,
    DECREASE_CAT_GROWTH_COOLTIME = 16,
    CAT_GROWTH_DONE = 17,
    CASH_VERIFY = 18,
    UNREGISTRATION = 19,
    CAT_TIMER_BOX_OPEN = 20,
    GET_AUCTION_CAT_LIST = 21,
    GET_BREED_AUCTION_CAT_LIST = 22,
    GET_MAIL_LIST = 23,
    GET_PEDIGREE_CAT_INFO = 24,
    GET_NEAR_RELATION_CAT_INFO = 25,
    HEART_BEAT = 26,
    CHECK_BLOCK_HASH_RESULT = 27,
};

// Error codes of failed replies ("error_code") and refused transactions ("error_result").
enum class ErrorCode : int32_t {
    NONE = 0,
    PARAMETER_ERROR = 1,
    KEY_ERROR = 2,
    NOT_EXISTS_USER = 3,
    ALREADY_EXISTS_USER = 4,
    OTHER_USER_DONE = 5,
    MY_CAT = 6,
    NOT_MY_CAT = 7,
    IN_BREED_AUCTION = 8,
    NOT_IN_BREED_AUCTION = 9,
    EXPIRED_DATE = 10,
    NOT_BREED_COOLTIME = 11,
    NOT_ENOUGH_GEM = 12,
    NOT_ENOUGH_FOOD = 13,
    NOT_IN_AUCTION = 14,
    NOT_EXISTS_MESSAGE = 15,
    ITS_ME = 16,
    BREED_COOLTIME_DONE = 17,
    GROWTH_COOLTIME_DONE = 18,
    NOT_GROWTH_COOLTIME = 19,
    NOT_GROWTH_CAT = 20,
    NEAR_RELATION_CAT = 21,
    INAPP_PURCHASE_ERROR = 22,
    VERSION_NEED_UPDATE = 23,
    SERVER_CHECKING = 24,
    NOT_YET_COOLTIME = 25,
};

// The URL path of an operation; empty for a number that is not one.
std::string_view OperationPath(Operation operation);

// True for the operations that are decided when their block is made.
bool IsLedgerOperation(Operation operation);

// Mail kinds.
enum class MessageType : int32_t { PRESENT = 1, AUCTION_DONE = 2, BREED_AUCTION_DONE = 3 };

constexpr int32_t CAT_SATIETY_MAX = 24;
constexpr int32_t FREE_BOX_INDEX = 2;
constexpr int32_t GENE_SLOT_COUNT = 13;
constexpr size_t MAX_BODY_BYTES = 64 * 1024;

}  // namespace PawmarkServer
