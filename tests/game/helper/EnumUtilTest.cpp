/*
 * Checks the ways between enum members and their names, numbers and attached strings, called
 * through EnumUtil and EnumHelper alike. Parsing and conversion return an optional that is empty
 * when the input matches no member, so an undeclared number is not handed on as an enum value.
 */
#include <gtest/gtest.h>

#include "game/common/Grade.h"
#include "game/common/NetworkErrorCode.h"
#include "game/common/NetworkProtocolType.h"
#include "game/common/TutorialType.h"
#include "game/helper/EnumHelper.h"
#include "game/helper/EnumUtil.h"

namespace {

using Pawmark::Common::Grade;
using Pawmark::Common::NetworkErrorCode;
using Pawmark::Common::NetworkProtocolType;
using Pawmark::Common::TutorialType;
using Pawmark::Helper::EnumHelper;
using Pawmark::Utils::EnumUtil;

// Names are case-sensitive unless the second argument is true, and blanks around them are dropped.
// A text may also hold a number, negative ones included, but only if a member has that value and
// nothing follows the digits.
TEST(EnumUtilTest, ParseEnumByNameOrNumber) {
    EXPECT_EQ(EnumUtil::ParseEnum<Grade>("S"), Grade::S);
    EXPECT_EQ(EnumUtil::ParseEnum<NetworkProtocolType>("HEART_BEAT"), NetworkProtocolType::HEART_BEAT);
    EXPECT_EQ(EnumUtil::ParseEnum<NetworkProtocolType>(" CAT_FEED "), NetworkProtocolType::CAT_FEED);
    EXPECT_FALSE(EnumUtil::ParseEnum<NetworkProtocolType>("cat_feed").has_value());
    EXPECT_EQ(EnumUtil::ParseEnum<NetworkProtocolType>("cat_feed", true), NetworkProtocolType::CAT_FEED);
    EXPECT_EQ(EnumUtil::ParseEnum<TutorialType>("3"), TutorialType::CROSS_BREED);
    EXPECT_EQ(EnumUtil::ParseEnum<NetworkErrorCode>("-1"), NetworkErrorCode::TIME_OUT_ERROR);
    EXPECT_FALSE(EnumUtil::ParseEnum<TutorialType>("99").has_value());
    EXPECT_FALSE(EnumUtil::ParseEnum<TutorialType>("").has_value());
    EXPECT_FALSE(EnumUtil::ParseEnum<TutorialType>("3x").has_value());
    EXPECT_FALSE(EnumUtil::ParseEnum<Grade>("E").has_value());
}

TEST(EnumUtilTest, ConvertEnumOnlyForMembers) {
    EXPECT_EQ(EnumUtil::ConvertEnum<NetworkProtocolType>(10), NetworkProtocolType::CAT_FEED);
    EXPECT_EQ(EnumHelper::ConvertEnum<Grade>(1), Grade::D);
    EXPECT_FALSE(EnumUtil::ConvertEnum<NetworkProtocolType>(0).has_value());
    EXPECT_FALSE(EnumUtil::ConvertEnum<NetworkProtocolType>(28).has_value());
    // The number is 2^32 + 1. Cut to 32 bits it would be 1 and pass for Grade::D, so the check has
    // to see all 64 bits.
    EXPECT_FALSE(EnumUtil::ConvertEnum<Grade>(int64_t{1} << 32 | 1).has_value());
}

TEST(EnumUtilTest, StringValuesOnlyWhereAttached) {
    EXPECT_EQ(EnumHelper::GetEnumSringValue(NetworkProtocolType::LOGIN), "/login");
    EXPECT_EQ(EnumUtil::GetEnumSringValue(Grade::A), "A");
    EXPECT_FALSE(EnumHelper::GetEnumSringValue(TutorialType::CARE).has_value());
    // A cast can produce a value that no member has. The string look-up then gives an empty
    // optional, the name look-up an empty text.
    EXPECT_FALSE(EnumHelper::GetEnumSringValue(static_cast<NetworkProtocolType>(99)).has_value());
    EXPECT_EQ(EnumUtil::GetEnumName(static_cast<Grade>(9)), "");
    EXPECT_FALSE(EnumUtil::IsDefined(static_cast<Grade>(0)));
    EXPECT_TRUE(EnumUtil::IsDefined(Grade::B));
}

}  // namespace
