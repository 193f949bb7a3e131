/*
 * Answers time queries through four function pointers that SetIsPauseTimer redirects, so the query
 * functions need not test the switch. Separately, SetIsPaused and SetTimeScale drive the engine's
 * own time scale, which reaches beyond this class. Pausing therefore shows in GetTime only while
 * the switch is on.
 */
#include "game/utils/BITimer.h"

#include "engine/core/Time.h"

namespace Pawmark::Utils {

bool BITimer::ispausetimer = false;
bool BITimer::ispaused = false;
float BITimer::scale = 1.0f;
// Until the switch is first written, the functions are those of a switch that is off.
BITimer::ClockFunction BITimer::f_GetTime = &BITimer::getRealTime;
BITimer::ClockFunction BITimer::f_GetDeltaTime = &BITimer::getRealDeltaTime;
BITimer::ClockFunction BITimer::f_GetRealTime = &BITimer::getRealTime;
BITimer::ClockFunction BITimer::f_GetRealDeltaTime = &BITimer::getRealDeltaTime;

bool BITimer::IsPauseTimer() {
    return ispausetimer;
}

void BITimer::SetIsPauseTimer(bool value) {
    ispausetimer = value;
    if (value) {
        f_GetTime = &BITimer::getTime;
        f_GetDeltaTime = &BITimer::getDeltaTime;
    } else {
        // With the switch off both pairs read the unscaled clock, so GetTime equals GetRealTime.
        f_GetTime = &BITimer::getRealTime;
        f_GetDeltaTime = &BITimer::getRealDeltaTime;
    }
    // The real pair is the same in both cases.
    f_GetRealTime = &BITimer::getRealTime;
    f_GetRealDeltaTime = &BITimer::getRealDeltaTime;
}

bool BITimer::IsPaused() {
    return ispaused;
}

void BITimer::SetIsPaused(bool value) {
    ispaused = value;
    // Pausing leaves the stored scale alone: with 0.5 stored, true applies 0 and false applies 0.5
    // again.
    Engine::Time::SetTimeScale(value ? 0.0f : scale);
}

float BITimer::TimeScale() {
    return scale;
}

void BITimer::SetTimeScale(float value) {
    scale = value;
    Engine::Time::SetTimeScale(value);
}

float BITimer::GetTime() {
    return f_GetTime();
}
float BITimer::GetDeltaTime() {
    return f_GetDeltaTime();
}
float BITimer::GetRealTime() {
    return f_GetRealTime();
}
float BITimer::GetRealDeltaTime() {
    return f_GetRealDeltaTime();
}

float BITimer::getTime() {
    return Engine::Time::time();
}
float BITimer::getDeltaTime() {
    return Engine::Time::deltaTime();
}
float BITimer::getRealTime() {
    return Engine::Time::unscaledTime();
}
float BITimer::getRealDeltaTime() {
    return Engine::Time::unscaledDeltaTime();
}

}  // namespace Pawmark::Utils
