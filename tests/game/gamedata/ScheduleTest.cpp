/*
 * Tests the timers on cats and on the next free box, and the satiety that falls as time passes. A
 * schedule keeps a start time, a number of seconds and an active flag, and works out what is left
 * from the clock when asked. Setters accept plain seconds or a server date-time text, which is
 * shifted by the clock offset and turned into seconds from now. The clock stands still until
 * Advance is called, so exact values can be expected.
 */
#include <gtest/gtest.h>

#include "tests/game/gamedata/PlayerStateFixture.h"
#include "tests/game/resource/LogCapture.h"

namespace Pawmark::GameData {
namespace {

using Helper::DateTime;
using Helper::TimeSpan;
using Pawmark::Testing::LogCapture;
using Testing::PlayerStateFixture;

// Puts one cat with serial 7 into the state before each test. Cat() looks it up anew on each call
// and dereferences the result unchecked, so a test must not remove that cat before using it.
class ScheduleTest : public PlayerStateFixture {
protected:
    void SetUp() override { _state.SetOwnedCat(7, 1, "nabi", 1); }
    OwnedCat& Cat() { return *_state.GetOwnedCatWithSerial(7); }
};

TEST_F(ScheduleTest, NewScheduleIsInactiveWithNothingLeft) {
    BaseSchedule schedule;
    EXPECT_FALSE(schedule._active);
    EXPECT_EQ(schedule._remainTime, 0);
    EXPECT_EQ(schedule._startTime, DateTime());
    EXPECT_EQ(schedule.GetRemainTime(), 0);
    EXPECT_FALSE(schedule.IsRunning());
}

TEST_F(ScheduleTest, SecondsFormCountsDownWithTheClockInWholeSeconds) {
    ASSERT_TRUE(_state.SetOwnedCatGrowthScheule(7, 100));
    const BaseSchedule& growth = Cat()._growthScheule;
    EXPECT_TRUE(growth._active);
    EXPECT_EQ(growth._startTime, _clock.Now());
    EXPECT_EQ(growth.GetRemainTime(), 100);
    _clock.Advance(0.4);
    EXPECT_EQ(growth.GetRemainTime(), 99);  // 99.6 cut toward zero
    _clock.Advance(59.6);
    // 0.4 and 59.6 make 60 seconds, so exactly 40 are left. The cut to 99 above does not add up,
    // because the rest is derived from the start time each time.
    EXPECT_EQ(growth.GetRemainTime(), 40);
    _clock.Advance(500);
    // 560 seconds have passed on a schedule of 100; the rest stops at 0 and does not become -460.
    EXPECT_EQ(growth.GetRemainTime(), 0);
    EXPECT_TRUE(growth._active);  // run out, not yet confirmed
    EXPECT_EQ(growth._remainTime, 100);
}

// Whether a wait still runs depends on the whole seconds left, not on the active flag, which stays
// set after the time is over.
TEST_F(ScheduleTest, EndTimeFormStartsNowWithTheSecondsUntilTheEnd) {
    ASSERT_TRUE(_state.SetOwnedCatCrossBreedWatingScheule(7, ServerText(3600)));
    EXPECT_EQ(Cat()._crossBreedWatingScheule._remainTime, 3600);
    EXPECT_TRUE(_state.IsActiveOwnedCatCrossBreedWatingScheule(7));
    _clock.Advance(3599);
    EXPECT_TRUE(_state.IsActiveOwnedCatCrossBreedWatingScheule(7));
    _clock.Advance(0.5);  // half a second left: no whole second
    EXPECT_FALSE(_state.IsActiveOwnedCatCrossBreedWatingScheule(7));
    EXPECT_TRUE(Cat()._crossBreedWatingScheule._active);
}

TEST_F(ScheduleTest, EndTimeInThePastOrUnderASecondAwayGivesAnActiveScheduleWithZero) {
    for (double offset : {-86400.0, -1.0, 0.0, 0.999}) {
        // The format with milliseconds is needed here, as the default text has whole seconds only
        // and would turn 0.999 into 0 before the setter saw it.
        ASSERT_TRUE(_state.SetOwnedCatCrossBreedWatingScheule(
            7, _clock.Now().AddSeconds(offset).ToString("yyyy-MM-ddTHH:mm:ss.fff")))
            << offset;
        EXPECT_TRUE(Cat()._crossBreedWatingScheule._active) << offset;
        EXPECT_EQ(Cat()._crossBreedWatingScheule._remainTime, 0) << offset;
        EXPECT_FALSE(_state.IsActiveOwnedCatCrossBreedWatingScheule(7)) << offset;
    }
    ASSERT_TRUE(_state.SetOwnedCatCrossBreedWatingScheule(
        7, _clock.Now().AddSeconds(1.5).ToString("yyyy-MM-ddTHH:mm:ss.fff")));
    EXPECT_EQ(Cat()._crossBreedWatingScheule._remainTime, 1);
}

TEST_F(ScheduleTest, ServerTimesAreShiftedByTheClockOffset) {
    // The device clock runs two hours ahead of the server.
    _state.SetTimeDelay(TimeSpan::FromSeconds(int64_t{7200}));
    // The device reads 12:00:00 and the server 10:00:00, so the text says 10:01:00. Adding the
    // offset of 7200 seconds gives 12:01:00, which is 60 seconds from now.
    const std::string serverNowPlusMinute = _clock.Now().AddSeconds(-7200 + 60).ToString();
    ASSERT_TRUE(_state.SetOwnedCatCrossBreedRemainScheule(7, serverNowPlusMinute));
    EXPECT_EQ(Cat()._remainScheule._remainTime, 60);
    ASSERT_TRUE(_state.SetOwnedCatSatiety(7, _clock.Now().AddSeconds(-7200).ToString(), 20));
    EXPECT_EQ(Cat()._lastFeedTime, _clock.Now());
}

TEST_F(ScheduleTest, UnreadableTimeChangesNothingAndIsLogged) {
    ASSERT_TRUE(_state.SetOwnedCatGrowthScheule(7, 50));
    LogCapture log;
    for (const char* text : {"", "tomorrow", "2026-13-01 00:00:00"}) {
        EXPECT_FALSE(_state.SetOwnedCatGrowthScheule(7, std::string(text))) << text;
        EXPECT_FALSE(_state.SetOwnedCatSatiety(7, std::string(text), 12)) << text;
    }
    // The earlier schedule survives, and satiety 12 is not stored either, although only the time
    // was unreadable: a failed conversion stops the whole call. Three texts on two setters make
    // the six log lines.
    EXPECT_EQ(Cat()._growthScheule._remainTime, 50);
    EXPECT_EQ(Cat()._satiety, 0);
    EXPECT_EQ(Cat()._lastFeedTime, DateTime());
    EXPECT_EQ(log.CountPart("Date Time Convert Error"), 6u);
    EXPECT_FALSE(_state.SetOwnedCatGrowthScheule(99, ServerText(10)));  // no such cat
}

TEST_F(ScheduleTest, RemovingZeroesAndDeactivatesButKeepsTheStart) {
    ASSERT_TRUE(_state.SetOwnedCatCrossBreedRemainScheule(7, 300));
    const DateTime started = _clock.Now();
    // The clock moves on before the removal, so a start time reset to the present would be
    // noticed.
    _clock.Advance(10);
    ASSERT_TRUE(_state.RemoveOwnedCatCrossBreedRemainScheule(7));
    EXPECT_FALSE(Cat()._remainScheule._active);
    EXPECT_EQ(Cat()._remainScheule._remainTime, 0);
    EXPECT_EQ(Cat()._remainScheule._startTime, started);
    EXPECT_FALSE(_state.RemoveOwnedCatCrossBreedRemainScheule(8));
}

TEST_F(ScheduleTest, NextFreeBoxGivesStoredSecondsAndStartOnlyWhileActive) {
    EXPECT_EQ(_state.GetNextCatBoxOpenScheduleRemainTime(), 0);
    // Without an active schedule the start falls back to the present time, not to an empty
    // DateTime.
    EXPECT_EQ(_state.GetNextCatBoxOpenScheduleStartTime(), _clock.Now());
    ASSERT_TRUE(_state.SetNextCatBoxOpenSchedule(ServerText(14400)));
    const DateTime started = _clock.Now();
    _clock.Advance(100);
    EXPECT_EQ(_state.GetNextCatBoxOpenScheduleRemainTime(), 14400);  // the stored seconds, not what is left
    EXPECT_EQ(_state.GetNextCatBoxOpenScheduleStartTime(), started);
    EXPECT_EQ(_state.GetNextCatBoxOpenSchedule().GetRemainTime(), 14300);
}

TEST_F(ScheduleTest, CurrentSatietyLosesAPointPerSatietyTime) {
    ASSERT_TRUE(_state.SetOwnedCatSatiety(7, _clock.Now(), 24));
    _clock.Advance(3 * 3600 + 59);
    // Three hours and 59 seconds at 3600 seconds a point cost 3 points, 24 - 3 = 21; the begun
    // fourth hour does not count.
    EXPECT_EQ(Cat().GetCurrentSatiety(3600), 21);
    EXPECT_EQ(Cat().GetCurrentSatiety(0), 24);  // no loss without a satiety time
    _clock.Advance(48 * 3600);
    // After 51 hours the loss would be 51 points, more than the 24 there were, so the result stops
    // at 0.
    EXPECT_EQ(Cat().GetCurrentSatiety(3600), 0);
}

}  // namespace
}  // namespace Pawmark::GameData
