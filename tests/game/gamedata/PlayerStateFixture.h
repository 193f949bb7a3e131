#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/gamedata/PlayerState.h"
#include "tests/game/gamedata/TestClockScope.h"

namespace Pawmark::GameData::Testing {

// A fresh player state on a clock that only moves when told to. The clock comes first so that it is in
// place before the state reads the time, and outlives it.
class PlayerStateFixture : public ::testing::Test {
protected:
    // A server date-time text `seconds` from now on the test clock (no clock offset is set).
    std::string ServerText(double seconds) const { return _clock.Now().AddSeconds(seconds).ToString(); }

    TestClockScope _clock;
    PlayerState _state;
};

}  // namespace Pawmark::GameData::Testing
