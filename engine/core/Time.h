#pragma once

#include <cstdint>

namespace Engine {

// Frame time, advanced only by World::Step (so tests step it with a fixed delta). Time is kept in
// whole microseconds internally, so steps of 0.1 s add up to exactly 2 s after 20 frames.
class Time {
public:
    // Scaled game time at the start of the current frame, in seconds.
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Negative values count as 0.
    static void SetTimeScale(float scale);
    // Frames stepped so far (the first Step runs frame 1).
    static int64_t frameCount();
    // Real monotonic seconds since the engine started (not stepped).
    static float realtimeSinceStartup();

    // Whole microseconds, for exact comparisons.
    static int64_t timeMicros();
    static int64_t unscaledTimeMicros();
};

}  // namespace Engine
