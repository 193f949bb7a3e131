/*
 * Checks number grouping, text shortening, character checks, length limits and countdown texts.
 * Texts are passed as UTF-8, but sizes and lengths count UTF-16 units, so byte counts and visible
 * characters can both differ from the expected numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/helper/StringHelper.h"
#include "game/helper/TimeHelper.h"

namespace {

using Pawmark::Helper::StringHelper;
using Pawmark::Helper::TimeHelper;

// Groups are counted from the right, and a full leading group gets no comma before it: 100000
// becomes 100,000. The largest 64-bit value covers the longest possible result.
TEST(StringHelperTest, CommasGroupThreeDigits) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {std::numeric_limits<uint64_t>::max(), "18,446,744,073,709,551,615"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(StringHelper::ConvertFormatWithCommas(number), text);
}

TEST(StringHelperTest, EllipsisCutsWholeCharacters) {
    EXPECT_EQ(StringHelper::ConvertEllipsisString("abcdefgh", 5), "abcde...");
    // Korean syllables are one UTF-16 unit each, three UTF-8 bytes.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("고양이가좋아", 3), "고양이...");
    // A character outside the BMP takes two units and is never split.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("ab\xF0\x9F\x90\xB1xyz", 3), "ab...");
    // The letters a and b use two units and the emoji two more, so a size of 4 just holds it,
    // while 3 leaves it out whole.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("ab\xF0\x9F\x90\xB1xyz", 4), "ab\xF0\x9F\x90\xB1...");
    // A text that is not longer than the size stays whole.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("abc", 3), "abc...");
    // The dots are appended even when nothing was cut.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("abc", 10), "abc...");
    // A negative size keeps no characters, leaving just the dots.
    EXPECT_EQ(StringHelper::ConvertEllipsisString("abc", -1), "...");
}

TEST(StringHelperTest, NumberAndEnglishNumberChecks) {
    // An empty text passes both checks, so callers that need input must test for emptiness or
    // length themselves.
    EXPECT_TRUE(StringHelper::CheckStringNumber(""));
    EXPECT_TRUE(StringHelper::CheckStringNumber("0123456789"));
    EXPECT_FALSE(StringHelper::CheckStringNumber("12a"));
    EXPECT_FALSE(StringHelper::CheckStringNumber("-1"));
    // A trailing newline counts as a character like any other and fails the check.
    EXPECT_FALSE(StringHelper::CheckStringNumber("12\n"));

    EXPECT_TRUE(StringHelper::CheckStringEnglishNumber(""));
    EXPECT_TRUE(StringHelper::CheckStringEnglishNumber("abc12"));
    EXPECT_TRUE(StringHelper::CheckStringEnglishNumber("ABCxyz09"));
    EXPECT_FALSE(StringHelper::CheckStringEnglishNumber("ab_c"));
    EXPECT_FALSE(StringHelper::CheckStringEnglishNumber("ab고"));
    EXPECT_FALSE(StringHelper::CheckStringEnglishNumber("abc "));
    EXPECT_FALSE(StringHelper::CheckStringEnglishNumber("abc\n"));
    // Full-width digits are not ASCII digits.
    EXPECT_FALSE(StringHelper::CheckStringNumber("\xEF\xBC\x91"));
}

TEST(StringHelperTest, LengthsCountUtf16Units) {
    EXPECT_EQ(StringHelper::Utf16Length(""), 0u);
    EXPECT_EQ(StringHelper::Utf16Length("abcd"), 4u);
    EXPECT_EQ(StringHelper::Utf16Length("고양이"), 3u);
    EXPECT_EQ(StringHelper::Utf16Length("\xF0\x9F\x90\xB1"), 2u);
    // The literal is split because a hex escape takes in all hex digits that follow it, and b is
    // one of them.
    EXPECT_EQ(StringHelper::Utf16Length("a\xFF"
                                        "b"),
              3u);  // a stray byte counts once

    // Both limits are inclusive: 4 and 10 units pass, 3 and 11 fail.
    EXPECT_TRUE(StringHelper::CheckStringLength("abcd", 4, 10));
    EXPECT_TRUE(StringHelper::CheckStringLength("abcdefghij", 4, 10));
    EXPECT_FALSE(StringHelper::CheckStringLength("abc", 4, 10));
    EXPECT_FALSE(StringHelper::CheckStringLength("abcdefghijk", 4, 10));
    // Two units in six bytes: a byte count would wrongly fall between 4 and 10.
    EXPECT_FALSE(StringHelper::CheckStringLength("고양", 4, 10));
    EXPECT_TRUE(StringHelper::CheckStringMinumumLength("고양이야", 4));
    EXPECT_TRUE(StringHelper::CheckStringMaximumLength("\xF0\x9F\x90\xB1", 2));
    // One visible character can exceed a maximum of 1, because it takes two units.
    EXPECT_FALSE(StringHelper::CheckStringMaximumLength("\xF0\x9F\x90\xB1", 1));
}

// Hours are not wrapped at a day and may grow past two digits: 360000 / 3600 gives 100. For 3661
// the parts are 3600 + 60 + 1, giving 01:01:01. Negative times are shown as zero.
TEST(TimeHelperTest, CountdownText) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {9, "00:00:09"},     {10, "00:00:10"},
        {60, "00:01:00"},   {600, "00:10:00"},   {3599, "00:59:59"},  {3600, "01:00:00"},
        {3661, "01:01:01"}, {35999, "09:59:59"}, {36000, "10:00:00"}, {360000, "100:00:00"},
        {-5, "00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeHelper::ConvertTimeToA(seconds), text) << seconds;
}

}  // namespace
