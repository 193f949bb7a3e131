#pragma once

#include "game/controller/CompareScheduleRemainTime.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Utils {

// Orders by the seconds left of the cat's market offer (see CompareScheduleRemainTime).
class CompareCrossBreedRemainTime : public CompareScheduleRemainTime {
public:
    explicit CompareCrossBreedRemainTime(Helper::DateTime now = Helper::DateTime::Now())
        : CompareScheduleRemainTime(&GameData::OwnedCat::_remainScheule, now) {}
};

}  // namespace Pawmark::Utils
