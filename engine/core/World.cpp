/*
 * Runs the engine's frames, one at a time on the calling thread. Each step advances time first,
 * then drains queued work, takes input, updates components and routines, and leaves destroys and
 * scene loads to the end, when the update passes are over. Backends join in through a shared hook
 * list, which is walked once per phase. The real-time loop only measures and paces; the work of a
 * frame happens in the step.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Input.h"
#include "engine/core/MainThreadDispatcher.h"

namespace Engine {

namespace {
struct Hook {
    int id;
    World::Phase phase;
    std::function<void()> fn;
};
struct Hooks {
    std::vector<Hook> list;
    int lastId = 0;
};
// Allocated once and never deleted, so the list stays usable while other statics are destroyed at
// exit.
Hooks& TheHooks() {
    static Hooks* h = new Hooks();
    return *h;
}
void RunHooks(World::Phase phase) {
    // Iterates over a copy, so a hook may add or remove hooks without invalidating the loop. Such
    // changes take effect the next time a phase runs; a hook removed midway still runs in this
    // pass.
    auto snapshot = TheHooks().list;
    for (const Hook& h : snapshot) {
        if (h.phase != phase || !h.fn) continue;
        // Caught per hook, so one failure does not stop the later hooks or the frame.
        try {
            h.fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("A frame hook failed: ") + e.what());
        } catch (...) {
            Debug::LogError("A frame hook failed");
        }
    }
}
}  // namespace

void World::Step(float deltaSeconds) {
    auto& world = Detail::World();
    if (world.inFrame) {
        Debug::LogError("World::Step called inside a frame; ignored");
        return;
    }
    world.inFrame = true;
    // A destructor clears the flag, so an exception leaving the step cannot make every later step
    // be ignored.
    struct EndOfFrame {
        ~EndOfFrame() { Detail::World().inFrame = false; }
    } endOfFrame;
    Detail::AdvanceTime(deltaSeconds);
    Detail::SetRoutinePhase(Detail::RoutinePhase::Normal);

    MainThreadDispatcher::RunPending();
    Detail::RunSceneLoadsAtFrameStart();

    // The platform reports what happened since the last frame first, so this frame's input holds it.
    RunHooks(Phase::Input);
    Input::BeginFrame();

    ComponentLifecycle::RunStart();
    ComponentLifecycle::RunUpdate();
    Detail::RunRoutines(Detail::RoutinePhase::Normal);
    RunHooks(Phase::Animation);
    ComponentLifecycle::RunLateUpdate();
    Detail::RunRoutines(Detail::RoutinePhase::EndOfFrame);
    RunHooks(Phase::EndOfFrame);

    ComponentLifecycle::RunPendingDestroys();
    Detail::RunSceneLoadsAtFrameEnd();
    ComponentLifecycle::RunPendingDestroys();
    Detail::SetRoutinePhase(Detail::RoutinePhase::Normal);
}

void World::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void World::Run(int targetFrameRate, int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto frameLength = targetFrameRate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(1.0 / targetFrameRate))
                                           : Clock::duration::zero();
    auto last = Clock::now();
    // No frame has been measured yet, so the first step gets the nominal length: 1/60 s at 60, or
    // 0 without a limit.
    float delta = targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : 0.0f;
    for (int64_t frame = 0; Application::isRunning() && (maxFrames < 0 || frame < maxFrames); ++frame) {
        auto start = Clock::now();
        Step(delta);
        // The deadline counts from this frame's own start, so time lost in a slow frame is not
        // made up by shortening later ones.
        auto next = start + frameLength;
        if (frameLength > Clock::duration::zero() && Clock::now() < next) std::this_thread::sleep_until(next);
        auto now = Clock::now();
        // Includes the sleep: at 60, a 5 ms step still yields about 0.0167. A 2 s stall is cut to
        // 0.333.
        delta = std::min(std::chrono::duration<float>(now - last).count(), kMaxDeltaSeconds);
        last = now;
    }
}

bool World::InFrame() {
    return Detail::World().inFrame;
}

void World::Reset() {
    auto& world = Detail::World();
    // Destroy from the last root back, so that objects made later go first.
    while (!world.roots.empty()) ComponentLifecycle::DestroyNow(world.roots.back().get());
    world.pendingObjects.clear();
    world.pendingComponents.clear();
    world.components.clear();
    world.inFrame = false;
    Detail::StopAllRoutines();
    MainThreadDispatcher::Clear();
    Detail::ResetScenes();
    Detail::ResetTime();
    Input::Reset();
    Detail::ResetResourceCache();
    Detail::ResetPlayerPrefsCache();
    Application::SetRunning(true);
}

int World::AddFrameHook(Phase phase, std::function<void()> hook) {
    Hooks& h = TheHooks();
    // Ids start at 1 and are not reused after removal.
    h.list.push_back({++h.lastId, phase, std::move(hook)});
    return h.lastId;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(TheHooks().list, [id](const Hook& h) { return h.id == id; });
}

}  // namespace Engine
