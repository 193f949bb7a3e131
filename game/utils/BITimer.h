#pragma once

namespace Pawmark::Utils {

// A global switch between the game clock and the real clock for effect scripts. While IsPauseTimer
// is off, every query answers from the real clock, so effects keep moving even when the game is
// paused; switched on, GetTime and GetDeltaTime follow the game clock and stop with its time scale.
class BITimer {
public:
    using ClockFunction = float (*)();

    static bool IsPauseTimer();
    // Selects the clock functions behind GetTime, GetDeltaTime, GetRealTime and GetRealDeltaTime.
    static void SetIsPauseTimer(bool value);

    static bool IsPaused();
    // True stops the game clock (time scale 0); false gives it back the stored scale.
    static void SetIsPaused(bool value);

    static float TimeScale();
    // Stores the scale and applies it to the game clock at once.
    static void SetTimeScale(float value);

    // Through the selected clock functions.
    static float GetTime();
    static float GetDeltaTime();
    static float GetRealTime();
    static float GetRealDeltaTime();

    // The game clock: scaled time and frame time.
    static float getTime();
    static float getDeltaTime();
    // The real clock: time and frame time without the time scale.
    static float getRealTime();
    static float getRealDeltaTime();

private:
    static bool ispausetimer;
    static bool ispaused;
    static float scale;
    static ClockFunction f_GetTime;
    static ClockFunction f_GetDeltaTime;
    static ClockFunction f_GetRealTime;
    static ClockFunction f_GetRealDeltaTime;
};

}  // namespace Pawmark::Utils
