#pragma once

#include <memory>

#include "engine/base/Clock.h"
#include "game/helper/DateTime.h"

namespace Pawmark::GameData::Testing {

// Puts a clock that only moves when told to in place of the device clock while it lives.
class TestClockScope {
public:
    // 2026-03-01 12:00:00 by default.
    explicit TestClockScope(Helper::DateTime start = *Helper::DateTime::FromParts(2026, 3, 1, 12, 0, 0))
        : _clock(std::make_shared<Engine::TestClock>(start.Ticks())) {
        Engine::Clock::SetCurrent(_clock);
    }
    ~TestClockScope() { Engine::Clock::SetCurrent(nullptr); }
    TestClockScope(const TestClockScope&) = delete;
    TestClockScope& operator=(const TestClockScope&) = delete;

    void Advance(double seconds) { _clock->AdvanceSeconds(seconds); }
    Helper::DateTime Now() const { return Helper::DateTime(_clock->NowTicks()); }

private:
    std::shared_ptr<Engine::TestClock> _clock;
};

}  // namespace Pawmark::GameData::Testing
