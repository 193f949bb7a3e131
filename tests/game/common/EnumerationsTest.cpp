/*
 * Holds the enumerations to fixed numbers, names and attached strings, mostly through the
 * EnumTraits tables and the EnumHelper conversions built around them. Expected values are written
 * out by hand, so renumbering an enumerator cannot change both sides at once. Size checks against
 * the tables catch an entry added without its expectation, and the last test looks for duplicates
 * that a size check would miss.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/common/CatGeneType.h"
#include "game/common/CatSort.h"
#include "game/common/Grade.h"
#include "game/common/GradeExtensions.h"
#include "game/common/ListCatType.h"
#include "game/common/MessageType.h"
#include "game/common/ModalessType.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/NetworkResultCode.h"
#include "game/common/SatietyType.h"
#include "game/common/TabPage.h"
#include "game/common/TutorialType.h"
#include "game/helper/EnumHelper.h"

namespace {

using namespace Pawmark::Common;
using Pawmark::Helper::EnumHelper;

// One expected operation, held as a plain number and plain text instead of an enumerator, so that
// the table stays independent of the enumeration it checks.
struct ProtocolRow {
    int value;
    const char* name;
    const char* path;
};

// The wire contract: number, name and URL path of every operation.
const ProtocolRow kProtocolRows[] = {
    {1, "CREATE_ACCOUNT", "/auth_create"},
    {2, "LOGIN", "/login"},
    {3, "PETSHOP_ADD_AUCTION", "/cat_auction"},
    {4, "PETSHOP_CANCEL_AUCTION", "/cat_auction_cancel"},
    {5, "PETSHOP_BUY_AUCTION", "/cat_auction_buy"},
    {6, "CROSS_BREED_ADD_AUCTION", "/cat_breed_auction"},
    {7, "CROSS_BREED_CANCEL_AUCTION", "/cat_breed_auction_cancel"},
    {8, "CROSS_BREED_BREEDING", "/cat_breed"},
    {9, "BUY_SNACK", "/cat_food_buy"},
    {10, "CAT_FEED", "/cat_feed"},
    {11, "PETSHOP_BUY_BOX", "/cat_box_open"},
    {12, "PETSHOP_SEND_BOX", "/cat_box_send"},
    {13, "MAIL_RECEIVE_MESSAGE", "/message_receive"},
    {14, "MAIL_SEND_MESSAGE_DELETE", "/send_message_delete"},
    {15, "DECREASE_CAT_BREED_COOLTIME", "/cat_breed_cooltime_done"},
    {16, "DECREASE_CAT_GROWTH_COOLTIME", "/cat_growth_cooltime_done"},
    {17, "CAT_GROWTH_DONE", "/growth_done"},
    {18, "CASH_VERIFY", "/cash_verify"},
    {19, "UNREGISTRATION", "/unregistration"},
    {20, "CAT_TIMER_BOX_OPEN", "/cat_timer_box_open"},
    {21, "GET_AUCTION_CAT_LIST", "/get_auction_cat_list"},
    {22, "GET_BREED_AUCTION_CAT_LIST", "/get_breed_auction_cat_list"},
    {23, "GET_MAIL_LIST", "/get_message_info"},
    {24, "GET_PEDIGREE_CAT_INFO", "/get_cat_info"},
    {25, "GET_NEAR_RELATION_CAT_INFO", "/get_cat_near_relation"},
    {26, "HEART_BEAT", "/heart_beat"},
    {27, "CHECK_BLOCK_HASH_RESULT", "/checking_block_hash_result"},
};

TEST(NetworkProtocolTypeTest, EveryOperationHasItsNumberNameAndPath) {
    // Equal sizes make sure an operation added to the enumeration without a row here is noticed;
    // the loop alone would check only the rows it knows.
    ASSERT_EQ(EnumTraits<NetworkProtocolType>::entries.size(), std::size(kProtocolRows));
    for (const ProtocolRow& row : kProtocolRows) {
        SCOPED_TRACE(row.name);
        // Each row starts from its number and is followed through the other forms: 10 converts to
        // CAT_FEED, whose name parses back to the same value and whose string is "/cat_feed". The
        // ASSERT guards the dereferences below it, as an unknown number gives an empty optional.
        const auto byNumber = EnumHelper::ConvertEnum<NetworkProtocolType>(row.value);
        ASSERT_TRUE(byNumber.has_value());
        EXPECT_EQ(EnumHelper::GetEnumName(*byNumber), row.name);
        // Both sides are optionals, and byNumber is known to hold a value, so a name that fails to
        // parse counts as a mismatch.
        EXPECT_EQ(EnumHelper::ParseEnum<NetworkProtocolType>(row.name), byNumber);
        EXPECT_EQ(EnumHelper::GetEnumSringValue(*byNumber), std::optional<std::string>(row.path));
    }
}

// The numbers run from 1 to 25 without a gap, with the timeout apart at -1.
TEST(NetworkErrorCodeTest, CodesAreTheServersNumbers) {
    const std::pair<NetworkErrorCode, int> rows[] = {
        {NetworkErrorCode::TIME_OUT_ERROR, -1},
        {NetworkErrorCode::PARAMETER_ERROR, 1},
        {NetworkErrorCode::KEY_ERROR, 2},
        {NetworkErrorCode::NOT_EXISTS_USER, 3},
        {NetworkErrorCode::ALREADY_EXISTS_USER, 4},
        {NetworkErrorCode::OTHER_USER_DONE, 5},
        {NetworkErrorCode::MY_CAT, 6},
        {NetworkErrorCode::NOT_MY_CAT, 7},
        {NetworkErrorCode::IN_BREED_AUCTION, 8},
        {NetworkErrorCode::NOT_IN_BREED_AUCTION, 9},
        {NetworkErrorCode::EXPIRED_DATE, 10},
        {NetworkErrorCode::NOT_BREED_COOLTIME, 11},
        {NetworkErrorCode::NOT_ENOUGH_GEM, 12},
        {NetworkErrorCode::NOT_ENOUGH_FOOD, 13},
        {NetworkErrorCode::NOT_IN_AUCTION, 14},
        {NetworkErrorCode::NOT_EXISTS_MESSAGE, 15},
        {NetworkErrorCode::ITS_ME, 16},
        {NetworkErrorCode::BREED_COOLTIME_DONE, 17},
        {NetworkErrorCode::GROWTH_COOLTIME_DONE, 18},
        {NetworkErrorCode::NOT_GROWTH_COOLTIME, 19},
        {NetworkErrorCode::NOT_GROWTH_CAT, 20},
        {NetworkErrorCode::NEAR_RELATION_CAT, 21},
        {NetworkErrorCode::INAPP_PURCHASE_ERROR, 22},
        {NetworkErrorCode::VERSION_NEED_UPDATE, 23},
        {NetworkErrorCode::SERVER_CHECKING, 24},
        {NetworkErrorCode::NOT_YET_COOLTIME, 25},
    };
    // An EXPECT, so that a wrong size is reported and the rows are still compared one by one.
    EXPECT_EQ(EnumTraits<NetworkErrorCode>::entries.size(), std::size(rows));
    for (const auto& [code, number] : rows) {
        EXPECT_EQ(static_cast<int>(code), number) << EnumHelper::GetEnumName(code);
        // Error codes carry no attached string, unlike operations and grades; the answer must be
        // an empty optional, not an empty text.
        EXPECT_FALSE(EnumHelper::GetEnumSringValue(code).has_value());
    }
    // A timeout is -1 here as well as in NetworkErrorCode, so both enumerations agree on that
    // number.
    EXPECT_EQ(static_cast<int>(NetworkResultCode::TIME_OUT), -1);
    EXPECT_EQ(static_cast<int>(NetworkResultCode::SUCCESS), 200);
}

TEST(SmallEnumerationsTest, NumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(CatGeneType::GRADE), 0);
    EXPECT_EQ(static_cast<int>(CatGeneType::BASE_COLOR), 3);
    EXPECT_EQ(static_cast<int>(CatGeneType::SUB_PATTERN_COLOR), 7);
    EXPECT_EQ(static_cast<int>(CatGeneType::NATURE), 10);
    EXPECT_EQ(static_cast<int>(CatGeneType::ACCESSARY_2), 12);
    EXPECT_EQ(EnumTraits<CatGeneType>::entries.size(), 13u);
    // Gene slots are consecutive positions.
    for (size_t i = 0; i < EnumTraits<CatGeneType>::entries.size(); ++i) {
        // An entry's place in the table equals its value, for example NATURE at index 10. A gene
        // inserted in the middle would shift the numbers of those after it and fail here.
        EXPECT_EQ(static_cast<size_t>(EnumTraits<CatGeneType>::entries[i].value), i);
    }

    // The starting numbers differ between these enumerations: PETSHOP, ALL, PRESENT and MY_CAT are
    // 1, while ZERO and BASIC are 0. A zero value therefore does not mean the same thing in all of
    // them.
    EXPECT_EQ(static_cast<int>(TabPage::PETSHOP), 1);
    EXPECT_EQ(static_cast<int>(TabPage::MAIL), 4);
    EXPECT_EQ(static_cast<int>(TutorialType::CARE), 2);
    EXPECT_EQ(static_cast<int>(TutorialType::CAT_DETAIL_INFO), 6);
    EXPECT_EQ(static_cast<int>(CatSort::ALL), 1);
    EXPECT_EQ(static_cast<int>(CatSort::REMAIN_TIME), 6);
    EXPECT_EQ(static_cast<int>(MessageType::PRESENT), 1);
    EXPECT_EQ(static_cast<int>(MessageType::BREED_AUCTION_DONE), 3);
    EXPECT_EQ(static_cast<int>(SatietyType::ZERO), 0);
    EXPECT_EQ(static_cast<int>(SatietyType::GREEN), 3);
    EXPECT_EQ(static_cast<int>(ListCatType::MY_CAT), 1);
    EXPECT_EQ(static_cast<int>(ListCatType::PEDIGREE_CHILD_CAT), 7);
    EXPECT_EQ(static_cast<int>(ModalessType::BASIC), 0);
    EXPECT_EQ(static_cast<int>(ModalessType::QUIT), 1);
}

TEST(GradeTest, LettersAndOrder) {
    const std::pair<Grade, const char*> letters[] = {
        {Grade::D, "D"}, {Grade::C, "C"}, {Grade::B, "B"}, {Grade::A, "A"}, {Grade::S, "S"}};
    // Counts up with the list, which runs from lowest to highest: D is 1, C is 2, and so on to S
    // at 5. The order comparison below relies on these rising numbers.
    int expected = 1;
    for (const auto& [grade, letter] : letters) {
        EXPECT_EQ(static_cast<int>(grade), expected++);
        EXPECT_EQ(EnumHelper::GetEnumSringValue(grade), std::optional<std::string>(letter));
    }
    // The comparison is strict, so a grade is not greater than itself.
    EXPECT_FALSE(GradeExtensions::IsGreaterThen(Grade::B, Grade::B));
    EXPECT_TRUE(GradeExtensions::IsGreaterThen(Grade::S, Grade::D));
    EXPECT_TRUE(GradeExtensions::IsGreaterThen(Grade::S, Grade::A));
    EXPECT_FALSE(GradeExtensions::IsGreaterThen(Grade::D, Grade::S));
    // Evaluated while compiling, so the function has to stay constexpr; a wrong result or a lost
    // constexpr stops the build.
    static_assert(GradeExtensions::IsGreaterThen(Grade::C, Grade::D));
}

// A table with one entry doubled and another left out would still have the right size, so
// uniqueness is checked separately. insert reports false in its second member when the value is
// already in the set. The names are views into the table, which outlives the set.
TEST(EnumerationTablesTest, NamesAndNumbersAreUnique) {
    std::set<std::string_view> names;
    std::set<int> numbers;
    for (const auto& entry : EnumTraits<NetworkErrorCode>::entries) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        EXPECT_TRUE(numbers.insert(static_cast<int>(entry.value)).second) << entry.name;
    }
}

}  // namespace
