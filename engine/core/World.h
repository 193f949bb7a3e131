#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// The frame loop. Step(delta) runs one frame, in this order:
//   1. actions queued on the MainThreadDispatcher (and finished background scene loads),
//   2. input (frame hooks of the Input phase, where the platform reports its events, then Input's
//      per-frame state),
//   3. Start of components that have not started,
//   4. Update, 5. routines (then hooks of the Animation phase: animators pose their objects here),
//   6. LateUpdate, 7. end-of-frame routines (and hooks of that phase),
//   8. deferred destroys, then scene loads asked for during the frame.
// The executable calls the same Step with its real frame delta; tests call it with a fixed one.
class World {
public:
    enum class Phase { Input, Animation, EndOfFrame };

    static void Step(float deltaSeconds);
    // Runs `frames` steps of the same delta.
    static void StepFrames(int frames, float deltaSeconds);
    // The real-time loop of the executable: steps with the real time since the last frame (at most
    // kMaxDeltaSeconds, so a stall does not leap game time), sleeping to hold `targetFrameRate`
    // (0: no limit), until Application::Quit() or `maxFrames` frames (negative: no limit).
    static constexpr float kMaxDeltaSeconds = 1.0f / 3.0f;
    static void Run(int targetFrameRate = 60, int64_t maxFrames = -1);
    // True while a Step is running.
    static bool InFrame();

    // Destroys every object at once (OnDisable / OnDestroy run), forgets scenes, routines, queued
    // actions, time (frame 0, time 0, scale 1), input, the resource cache and the preferences cache,
    // and marks the application running again.
    static void Reset();

    // Backends hook in here: the platform fills Input in the Input phase, animators pose their
    // objects in the Animation phase (after routines, before LateUpdate), a renderer draws at the
    // end of the frame. Returns an id for RemoveFrameHook.
    static int AddFrameHook(Phase phase, std::function<void()> hook);
    static void RemoveFrameHook(int id);
};

}  // namespace Engine
