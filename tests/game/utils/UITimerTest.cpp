/*
 * Checks a countdown that derives the seconds left from a start time, a duration and the current
 * clock, and refreshes its label as frames pass. Time is split in two here: the test clock decides
 * how much is left, while stepped frames decide when the timer looks. StartTimer refreshes at
 * once, then onUpdateTimer receives each positive remainder and onEndTimer fires when nothing is
 * left. The fixture counts both callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/helper/DateTime.h"
#include "game/helper/TimeSpan.h"
#include "game/utils/UITimer.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {
namespace {

using Helper::DateTime;

// A countdown label built from a template (so its label reference is set the way screens set it),
// under a test clock that only moves when told to.
class UITimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        Engine::World::Reset();
        _clock = std::make_shared<Engine::TestClock>(DateTime::FromParts(2026, 5, 1, 12, 0, 0)->Ticks());
        // The clock is installed before the timer is created, so nothing in the test reads the
        // real time.
        Engine::Clock::SetCurrent(_clock);
        auto timerTemplate = Engine::Template::FromText(
            R"({"name": "Timer", "components": [{"type": "UILabel"}, {"type": "UITimer", "fields": {"_label": "."}}]})",
            "test/Timer");
        ASSERT_TRUE(timerTemplate);
        GameObject* object = timerTemplate->Instantiate();
        ASSERT_NE(object, nullptr);
        _timer = object->GetComponent<UITimer>();
        _label = object->GetComponent<Widgets::UILabel>();
        ASSERT_NE(_timer, nullptr);
        // The "." in the template points the field at the timer's own object, so it must resolve
        // to the label next to it.
        ASSERT_EQ(_timer->Label(), _label);
        _timer->onEndTimer = [this] { ++_ends; };
        _timer->onUpdateTimer = [this](int32_t left) { _updates.push_back(left); };
    }
    void TearDown() override {
        // The world goes first, so no timer is left that could read the clock or call handlers
        // that capture this fixture.
        Engine::World::Reset();
        Engine::Clock::SetCurrent(nullptr);
    }

    using GameObject = Engine::GameObject;

    // Fractions survive the conversion to ticks, which lets a test start a countdown 4.4 s in the
    // past.
    DateTime SecondsAgo(double seconds) const {
        return DateTime(_clock->NowTicks() - static_cast<int64_t>(seconds * Engine::Clock::kTicksPerSecond));
    }
    // Moves the wall clock and the frame loop on together.
    void Pass(double seconds, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame is stepped, so a refresh in that frame already sees
            // the new time. Pass(0.9, 9) makes nine steps of 0.1 s.
            _clock->AdvanceSeconds(seconds / frames);
            Engine::World::Step(static_cast<float>(seconds / frames));
        }
    }

    std::shared_ptr<Engine::TestClock> _clock;
    UITimer* _timer = nullptr;
    Widgets::UILabel* _label = nullptr;
    int _ends = 0;
    std::vector<int32_t> _updates;
};

TEST_F(UITimerTest, ANewTimerShowsZero) {
    EXPECT_EQ(_label->text(), "00:00:00");
    EXPECT_FALSE(_timer->IsActive());
}

TEST_F(UITimerTest, StartShowsWhatIsLeftSinceTheScheduleStarted) {
    _timer->StartTimer(SecondsAgo(10), 3605);
    EXPECT_EQ(_label->text(), "00:59:55");
    // 3605 - 10 leaves 3595 s, which is 59 minutes and 55 seconds; the callback gets the plain
    // number.
    EXPECT_EQ(_updates, std::vector<int32_t>{3595});
    EXPECT_TRUE(_timer->IsActive());
    EXPECT_EQ(_ends, 0);
}

TEST_F(UITimerTest, ACountdownAlreadyOverEndsOnceInsideStart) {
    _timer->StartTimer(SecondsAgo(7), 5);
    EXPECT_EQ(_label->text(), "00:00:00");
    EXPECT_EQ(_ends, 1);
    // Seven seconds into a five-second countdown nothing is left, so the end handler replaces the
    // update instead of following it.
    EXPECT_TRUE(_updates.empty());
    EXPECT_FALSE(_timer->IsActive());
    Pass(5, 50);
    EXPECT_EQ(_ends, 1) << "an ended countdown is not refreshed again";
}

TEST_F(UITimerTest, AFractionOfASecondLeftCountsAsTheEnd) {
    // 5 - 4.4 leaves 0.6 s, which is cut down to 0 whole seconds and so ends the countdown.
    _timer->StartTimer(SecondsAgo(4.4), 5);
    EXPECT_EQ(_label->text(), "00:00:00");
    EXPECT_EQ(_ends, 1);
}

TEST_F(UITimerTest, RefreshesOncePerSecondOfFramesAndEndsAtZero) {
    _timer->StartTimer(SecondsAgo(0), 3);
    EXPECT_EQ(_label->text(), "00:00:03");
    Pass(0.9, 9);
    EXPECT_EQ(_label->text(), "00:00:03") << "no refresh before a second of frames";
    Pass(0.1, 1);
    EXPECT_EQ(_label->text(), "00:00:02");
    // Twenty frames of 0.1 s hold two refreshes: the first reports 1, the second finds 0 and ends.
    // That is why 0 never appears among the updates.
    Pass(2.0, 20);
    EXPECT_EQ(_label->text(), "00:00:00");
    EXPECT_EQ(_updates, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(_ends, 1);
    EXPECT_FALSE(_timer->IsActive());
}

TEST_F(UITimerTest, WhatIsLeftComesFromTheClockNotFromCountedFrames) {
    _timer->StartTimer(SecondsAgo(0), 600);
    // The device slept for five minutes between two frames.
    _clock->AdvanceSeconds(300);
    Pass(1.0, 10);
    // 600 - 300 - 1 leaves 299 s, or 4:59, although only one second of frames was stepped.
    EXPECT_EQ(_label->text(), "00:04:59");
}

TEST_F(UITimerTest, StopKeepsTheLastTextAndRestartTakesEffectAtOnce) {
    _timer->StartTimer(SecondsAgo(0), 90);
    _timer->StopTimer();
    Pass(3, 30);
    EXPECT_EQ(_label->text(), "00:01:30");
    // The single update is the one StartTimer made itself; the three seconds after StopTimer add
    // none.
    EXPECT_EQ(_updates.size(), 1u);

    _timer->StartTimer(SecondsAgo(0), 36000);
    EXPECT_EQ(_label->text(), "10:00:00");
}

TEST_F(UITimerTest, AStartInTheFutureShowsMoreThanTheRemainingSeconds) {
    // The elapsed time is negative here: 10 - (-20) gives 30 s, with no cap at the duration.
    _timer->StartTimer(DateTime(_clock->NowTicks() + 20 * Engine::Clock::kTicksPerSecond), 10);
    EXPECT_EQ(_label->text(), "00:00:30");
}

// This test stands outside the fixture because it needs a timer with no label, so it installs and
// removes its own world state and clock.
TEST(UITimerWithoutLabelTest, RunsItsHandlersWithoutShowingAnything) {
    Engine::World::Reset();
    auto clock = std::make_shared<Engine::TestClock>(DateTime::FromParts(2026, 5, 1)->Ticks());
    Engine::Clock::SetCurrent(clock);
    auto* timer = Engine::GameObject::Create("Bare")->AddComponent<UITimer>();
    int ends = 0;
    std::vector<int32_t> updates;
    timer->onEndTimer = [&] { ++ends; };
    timer->onUpdateTimer = [&](int32_t left) { updates.push_back(left); };
    timer->StartTimer(DateTime(clock->NowTicks()), 1);
    EXPECT_EQ(timer->Label(), nullptr);
    EXPECT_EQ(updates, std::vector<int32_t>{1});
    // The whole second passes on the clock first; the refresh due after ten frames then finds 1 -
    // 1 = 0 and ends.
    clock->AdvanceSeconds(1);
    Engine::World::StepFrames(10, 0.1f);
    EXPECT_EQ(ends, 1);
    // The handlers refer to local variables, so the timer is removed before these go out of scope.
    Engine::World::Reset();
    Engine::Clock::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Pawmark::Interface
