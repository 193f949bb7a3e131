/*
 * Exercises the date and time-span value types: building from parts, formatting, parsing,
 * arithmetic and reading the present time. Both count ticks of 100 nanoseconds, ten million to the
 * second, with dates starting at 0001-01-01. Refused input comes back as an empty optional, or as
 * false from TryParse. Only the last test replaces the shared engine clock, and it has to put it
 * back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Clock.h"
#include "game/helper/DateTime.h"

namespace {

using Pawmark::Helper::DateTime;
using Pawmark::Helper::TimeSpan;

// An impossible date fails the test here and then becomes DateTime(), so the remaining checks
// still run instead of an empty optional being read.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto value = DateTime::FromParts(y, mo, d, h, mi, s);
    EXPECT_TRUE(value.has_value());
    return value.value_or(DateTime());
}

TEST(DateTimeTest, TicksMatchTheDeviceClockScale) {
    // Ties the calendar arithmetic to the tick count of the engine clock; if the two disagreed,
    // times read from the clock would show a wrong date.
    EXPECT_EQ(Make(1970, 1, 1).Ticks(), Engine::Clock::kUnixEpochTicks);
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime().ToString(), "0001-01-01 00:00:00");

    const DateTime leap = Make(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 5);
    EXPECT_EQ(leap.Second(), 9);
    EXPECT_EQ(leap.ToString(), "2024-02-29 13:05:09");
    EXPECT_EQ(leap.ToString("yyyy.MM.dd HH:mm"), "2024.02.29 13:05");
}

TEST(DateTimeTest, ImpossibleDatesAreRefused) {
    // 2023 is not divisible by 4. 1900 is, but a century year is a leap year only when 400 divides
    // it, which holds for 2000.
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 4, 31).has_value());
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24).has_value());
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
}

TEST(DateTimeTest, ParseReadsOwnFormAndIso) {
    const DateTime expected = Make(2026, 12, 23, 3, 15, 7);
    // Six spellings of one instant: a blank or T as separator, a one-digit hour, blanks around the
    // text, slashes, and a trailing Z, which does not shift the value.
    const char* forms[] = {
        "2026-12-23 03:15:07",   "2026-12-23T03:15:07", "2026-12-23 3:15:07",
        " 2026-12-23 03:15:07 ", "2026/12/23 03:15:07", "2026-12-23T03:15:07Z",
    };
    for (const char* text : forms) EXPECT_EQ(DateTime::Parse(text), expected) << text;

    const auto fractional = DateTime::Parse("2026-12-23T03:15:07.1234567");
    ASSERT_TRUE(fractional.has_value());
    // Seven decimals fill the tick scale exactly, so .1234567 is 1,234,567 ticks. Shorter
    // fractions count from the left: .5 is half a second, not 5 ticks.
    EXPECT_EQ((*fractional - expected).Ticks(), 1234567);
    EXPECT_EQ((*DateTime::Parse("2026-12-23T03:15:07.5") - expected).TotalSeconds(), 0.5);
    EXPECT_EQ(DateTime::Parse("2026-12-23"), Make(2026, 12, 23));
    EXPECT_EQ(DateTime::Parse("2026-12-23 03:15"), Make(2026, 12, 23, 3, 15));

    // The text the client writes reads back to the same second.
    const DateTime now = expected.AddSeconds(0.75);
    EXPECT_EQ(DateTime::Parse(now.ToString()), expected);
}

TEST(DateTimeTest, ParseRefusesOtherTexts) {
    // Many of these begin like a valid time and go wrong later: text after the seconds, an offset
    // other than Z, mixed separators, a T without a time, a point without digits. The whole text
    // has to match.
    const char* bad[] = {
        "",
        "   ",
        "2026-13-01 00:00:00",
        "2026-02-30 00:00:00",
        "2026-12-23 24:00:00",
        "2026-12-23 03:60:00",
        "2026-12-23 03:15:07 extra",
        "2026-12-23T03:15:07+09:00",
        "23/12/2026",
        "2026-12-23T",
        "abc",
        "2026-12/23",
        "2026-12-23 03:15:07.",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::Parse(text).has_value()) << text;
    // A failed TryParse must leave the output as it was, so a caller may put a default there
    // beforehand.
    DateTime untouched = Make(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParse("nope", untouched));
    EXPECT_EQ(untouched, Make(2000, 1, 1));
}

TEST(DateTimeTest, ArithmeticAndComparison) {
    const DateTime start = Make(2026, 12, 31, 23, 59, 30);
    const DateTime later = start.AddSeconds(45);
    // 45 seconds after 23:59:30 crosses the minute, day, month and year at once.
    EXPECT_EQ(later.ToString(), "2027-01-01 00:00:15");
    EXPECT_DOUBLE_EQ((later - start).TotalSeconds(), 45.0);
    EXPECT_DOUBLE_EQ((start - later).TotalSeconds(), -45.0);
    EXPECT_LT(start, later);
    EXPECT_EQ(start + TimeSpan::FromSeconds(45), later);
    EXPECT_EQ(start + TimeSpan::FromSeconds(45.0), later);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(start.AddDays(1).ToString(), "2027-01-01 23:59:30");
    EXPECT_EQ(start.AddHours(-24).ToString(), "2026-12-30 23:59:30");
    EXPECT_EQ(start.Date().ToString(), "2026-12-31 00:00:00");

    // Leaving the range stops at its ends instead of wrapping.
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // 1e30 seconds are far more ticks than 64 bits can hold, and adding the largest int64_t to
    // MaxValue would overflow, so the limit has to apply before the sum is formed.
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1e30), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().AddTicks(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
}

TEST(DateTimeTest, NowReadsTheEngineClock) {
    const DateTime fixed = Make(2030, 6, 1, 12, 0, 0);
    auto clock = std::make_shared<Engine::TestClock>(fixed.Ticks());
    Engine::Clock::SetCurrent(clock);
    EXPECT_EQ(DateTime::Now(), fixed);
    clock->AdvanceSeconds(90);
    EXPECT_EQ(DateTime::Now().ToString(), "2030-06-01 12:01:30");
    // Without this, later tests in the same process would still read the clock set to 2030. The
    // device time cannot be known in advance, so the next check only gives it a lower bound.
    Engine::Clock::SetCurrent(nullptr);
    EXPECT_GT(DateTime::Now(), Make(2020, 1, 1));
}

}  // namespace
