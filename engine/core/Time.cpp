/*
 * Keeps the frame clock: AdvanceTime moves it once per frame, and the getters in seconds convert
 * from stored whole microseconds. realtimeSinceStartup stands apart and reads the steady clock
 * directly.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>

#include "engine/core/EngineInternal.h"

namespace Engine {

namespace {
struct TimeState {
    int64_t timeMicros = 0;
    int64_t unscaledMicros = 0;
    int64_t deltaMicros = 0;
    int64_t unscaledDeltaMicros = 0;
    float scale = 1.0f;
    int64_t frame = 0;
};
TimeState& State() {
    static TimeState s;
    return s;
}
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

// Rounds to nearest: a frame of 1/60 s becomes 16667, where a plain cast would give 16666.
int64_t ToMicros(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}
}  // namespace

float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    return static_cast<double>(State().timeMicros) / 1e6;
}
float Time::deltaTime() {
    return static_cast<float>(static_cast<double>(State().deltaMicros) / 1e6);
}
float Time::unscaledTime() {
    return static_cast<float>(static_cast<double>(State().unscaledMicros) / 1e6);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(static_cast<double>(State().unscaledDeltaMicros) / 1e6);
}
float Time::timeScale() {
    return State().scale;
}
void Time::SetTimeScale(float scale) {
    // NaN and infinity also become 0, which stops scaled time while unscaled time runs on.
    State().scale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}
int64_t Time::frameCount() {
    return State().frame;
}
int64_t Time::timeMicros() {
    return State().timeMicros;
}
int64_t Time::unscaledTimeMicros() {
    return State().unscaledMicros;
}

float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - kStart).count();
}

namespace Detail {

void AdvanceTime(float deltaSeconds) {
    TimeState& s = State();
    // A bad delta counts as 0, yet the frame number still goes up.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    s.unscaledDeltaMicros = ToMicros(deltaSeconds);
    // With a delta of 0.02 s and a scale of 0.5, unscaled time gains 20000 and scaled time 10000.
    s.deltaMicros = ToMicros(static_cast<double>(deltaSeconds) * s.scale);
    s.unscaledMicros += s.unscaledDeltaMicros;
    s.timeMicros += s.deltaMicros;
    ++s.frame;
}

// Also puts the scale back to 1; the start point of realtimeSinceStartup is kept.
void ResetTime() {
    State() = TimeState();
}

}  // namespace Detail
}  // namespace Engine
