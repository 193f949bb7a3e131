#include "game/gamedata/BaseSchedule.h"

namespace Pawmark::GameData {

int32_t BaseSchedule::GetRemainTime(Helper::DateTime now) const {
    const double remain = static_cast<double>(_remainTime) - (now - _startTime).TotalSeconds();
    if (remain < 0.0) return 0;
    // Only a clock set back before the start can push it past the stored seconds.
    if (remain >= 2147483647.0) return 2147483647;
    return static_cast<int32_t>(remain);
}

void BaseSchedule::SetSchedule(int32_t remainTime, Helper::DateTime now) {
    _startTime = now;
    _remainTime = remainTime;
    _active = true;
}

void BaseSchedule::RemoveSchedule() {
    _remainTime = 0;
    _active = false;
}

}  // namespace Pawmark::GameData
