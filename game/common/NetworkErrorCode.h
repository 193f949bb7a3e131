/*
 * Gives each failure a fixed number and lists number and name together, so that the enum helpers
 * can turn a received code into a member or a readable name. The numbers are shared with the
 * server, so the enumeration and its table have to grow together and existing values have to stay
 * put.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Error codes of failed replies ("error_code") and refused transactions, plus TIME_OUT_ERROR, which
// the client uses itself when a reply carries no status.
enum class NetworkErrorCode : int32_t {
    // Negative, so it cannot collide with the other codes, which run from 1 to 25; 0 is no member.
    TIME_OUT_ERROR = -1,
    PARAMETER_ERROR = 1,
    KEY_ERROR = 2,
    NOT_EXISTS_USER = 3,
    ALREADY_EXISTS_USER = 4,
    OTHER_USER_DONE = 5,
    // This and the next code are opposites, as are 8 and 9; swapping a pair would report the
    // reverse of what happened.
    MY_CAT = 6,
    NOT_MY_CAT = 7,
    IN_BREED_AUCTION = 8,
    NOT_IN_BREED_AUCTION = 9,
    EXPIRED_DATE = 10,
    // Codes 11, 17, 18, 19 and 25 have similar names but are separate values, so a handler for one
    // does not catch the others.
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
    // The next free number is 26; a code added here needs a row in the table too.
    NOT_YET_COOLTIME = 25,
};

template <>
struct EnumTraits<NetworkErrorCode> {
    // Search this table by value, not by index: row 0 holds -1, and only from row 1 on do index
    // and number agree, as with NOT_ENOUGH_GEM at row 12. The length is deduced, so a forgotten
    // row compiles without complaint.
    static constexpr auto entries = std::to_array<EnumEntry<NetworkErrorCode>>({
        {NetworkErrorCode::TIME_OUT_ERROR, "TIME_OUT_ERROR", ""},
        {NetworkErrorCode::PARAMETER_ERROR, "PARAMETER_ERROR", ""},
        {NetworkErrorCode::KEY_ERROR, "KEY_ERROR", ""},
        {NetworkErrorCode::NOT_EXISTS_USER, "NOT_EXISTS_USER", ""},
        {NetworkErrorCode::ALREADY_EXISTS_USER, "ALREADY_EXISTS_USER", ""},
        {NetworkErrorCode::OTHER_USER_DONE, "OTHER_USER_DONE", ""},
        {NetworkErrorCode::MY_CAT, "MY_CAT", ""},
        {NetworkErrorCode::NOT_MY_CAT, "NOT_MY_CAT", ""},
        {NetworkErrorCode::IN_BREED_AUCTION, "IN_BREED_AUCTION", ""},
        {NetworkErrorCode::NOT_IN_BREED_AUCTION, "NOT_IN_BREED_AUCTION", ""},
        {NetworkErrorCode::EXPIRED_DATE, "EXPIRED_DATE", ""},
        {NetworkErrorCode::NOT_BREED_COOLTIME, "NOT_BREED_COOLTIME", ""},
        {NetworkErrorCode::NOT_ENOUGH_GEM, "NOT_ENOUGH_GEM", ""},
        {NetworkErrorCode::NOT_ENOUGH_FOOD, "NOT_ENOUGH_FOOD", ""},
        {NetworkErrorCode::NOT_IN_AUCTION, "NOT_IN_AUCTION", ""},
        {NetworkErrorCode::NOT_EXISTS_MESSAGE, "NOT_EXISTS_MESSAGE", ""},
        {NetworkErrorCode::ITS_ME, "ITS_ME", ""},
        {NetworkErrorCode::BREED_COOLTIME_DONE, "BREED_COOLTIME_DONE", ""},
        {NetworkErrorCode::GROWTH_COOLTIME_DONE, "GROWTH_COOLTIME_DONE", ""},
        {NetworkErrorCode::NOT_GROWTH_COOLTIME, "NOT_GROWTH_COOLTIME", ""},
        {NetworkErrorCode::NOT_GROWTH_CAT, "NOT_GROWTH_CAT", ""},
        {NetworkErrorCode::NEAR_RELATION_CAT, "NEAR_RELATION_CAT", ""},
        {NetworkErrorCode::INAPP_PURCHASE_ERROR, "INAPP_PURCHASE_ERROR", ""},
        {NetworkErrorCode::VERSION_NEED_UPDATE, "VERSION_NEED_UPDATE", ""},
        {NetworkErrorCode::SERVER_CHECKING, "SERVER_CHECKING", ""},
        {NetworkErrorCode::NOT_YET_COOLTIME, "NOT_YET_COOLTIME", ""},
    });
};

}  // namespace Pawmark::Common
