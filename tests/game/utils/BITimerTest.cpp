/*
 * Checks which clock the timer's queries read: the real one by default, or the game clock once
 * SetIsPauseTimer(true) is called. Pausing and time scale act on the engine's game clock, so the
 * tests step frames of known length and compare both sides. The switch, the pause flag and the
 * stored scale are static and must be put back after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/utils/BITimer.h"

namespace Pawmark::Utils {
namespace {

class BITimerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::World::Reset(); }
    void TearDown() override {
        // Unpausing brings back the stored scale, so the scale is set to 1 only after it.
        BITimer::SetIsPaused(false);
        BITimer::SetTimeScale(1.0f);
        BITimer::SetIsPauseTimer(false);
        Engine::World::Reset();
    }
};

TEST_F(BITimerTest, UntilSwitchedEveryQueryFollowsTheRealClock) {
    EXPECT_FALSE(BITimer::IsPauseTimer());
    Engine::Time::SetTimeScale(0.5f);
    Engine::World::StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(BITimer::GetDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(BITimer::GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(BITimer::GetRealDeltaTime(), 0.25f);
    // The lower-case queries give scaled time: 0.25 s at scale 0.5 is 0.125 s per frame, and four
    // frames make 0.5 s.
    EXPECT_FLOAT_EQ(BITimer::getDeltaTime(), 0.125f);
    EXPECT_FLOAT_EQ(BITimer::getTime(), 0.5f);
}

TEST_F(BITimerTest, SwitchedOnPausingStopsTheGameClockButNotTheRealOne) {
    BITimer::SetIsPauseTimer(true);
    BITimer::SetIsPaused(true);
    EXPECT_TRUE(BITimer::IsPaused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    Engine::World::StepFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(BITimer::GetDeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(BITimer::GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(BITimer::GetRealDeltaTime(), 0.1f);
    // Real time is a sum of three 0.1 s floats, hence the tolerance instead of an exact
    // comparison.
    EXPECT_NEAR(BITimer::GetRealTime(), 0.3f, 1e-5f);

    // Switched back off, effects move again although the game stays paused.
    BITimer::SetIsPauseTimer(false);
    Engine::World::Step(0.1f);
    EXPECT_FLOAT_EQ(BITimer::GetDeltaTime(), 0.1f);
}

TEST_F(BITimerTest, UnpausingRestoresTheStoredScale) {
    BITimer::SetTimeScale(2.0f);
    EXPECT_FLOAT_EQ(BITimer::TimeScale(), 2.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    BITimer::SetIsPaused(true);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    BITimer::SetIsPaused(false);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.0f);
    BITimer::SetIsPauseTimer(true);
    Engine::World::Step(0.1f);
    // With the switch on, the delta is scaled: 0.1 s at the restored scale of 2 gives 0.2 s.
    EXPECT_FLOAT_EQ(BITimer::GetDeltaTime(), 0.2f);
}

}  // namespace
}  // namespace Pawmark::Utils
