#pragma once

#include <cstdint>

#include "game/helper/DateTime.h"

namespace Pawmark::GameData {

// A countdown that is never advanced by a timer: it keeps the moment it was set and the seconds left
// at that moment, and works out what is left whenever it is read.
class BaseSchedule {
public:
    Helper::DateTime _startTime;  // device time
    int32_t _remainTime = 0;      // seconds left at _startTime
    bool _active = false;

    // Whole seconds left at `now`: the stored seconds minus the time since the start, 0 when that is
    // negative, otherwise cut toward zero. The active flag is not looked at.
    int32_t GetRemainTime(Helper::DateTime now) const;
    int32_t GetRemainTime() const { return GetRemainTime(Helper::DateTime::Now()); }

    // Active with at least one whole second left.
    bool IsRunning(Helper::DateTime now) const { return _active && GetRemainTime(now) >= 1; }
    bool IsRunning() const { return IsRunning(Helper::DateTime::Now()); }

    // Starts the countdown now with remainTime seconds left.
    void SetSchedule(int32_t remainTime, Helper::DateTime now);
    void SetSchedule(int32_t remainTime) { SetSchedule(remainTime, Helper::DateTime::Now()); }
    // Zero seconds and inactive; the start time stays.
    void RemoveSchedule();
};

}  // namespace Pawmark::GameData
