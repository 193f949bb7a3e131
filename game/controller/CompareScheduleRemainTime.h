#pragma once

#include "game/controller/ICatComparer.h"
#include "game/gamedata/BaseSchedule.h"
#include "game/gamedata/OwnedCat.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Utils {

// Orders by the seconds left of one of the cat's countdowns.
// Whether the countdown is active is not looked at, so a cat whose countdown was never set counts as
// 0. The moment is fixed when the comparer is made, so one sort sees one consistent ordering even when
// it runs across a second's edge.
class CompareScheduleRemainTime : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order((x.*_schedule).GetRemainTime(_now), (y.*_schedule).GetRemainTime(_now));
    }

protected:
    CompareScheduleRemainTime(GameData::BaseSchedule GameData::OwnedCat::*schedule, Helper::DateTime now)
        : _schedule(schedule), _now(now) {}

private:
    GameData::BaseSchedule GameData::OwnedCat::*_schedule;
    Helper::DateTime _now;
};

}  // namespace Pawmark::Utils
