#pragma once

#include "game/controller/CompareScheduleRemainTime.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Utils {

// Orders by the seconds left of the cat's wait after a breeding (see CompareScheduleRemainTime).
class CompareCrossBreedWatingTime : public CompareScheduleRemainTime {
public:
    explicit CompareCrossBreedWatingTime(Helper::DateTime now = Helper::DateTime::Now())
        : CompareScheduleRemainTime(&GameData::OwnedCat::_crossBreedWatingScheule, now) {}
};

}  // namespace Pawmark::Utils
