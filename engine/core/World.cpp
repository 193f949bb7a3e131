#include "engine/core/World.h"

#include <exception>
#include <vector>

#include "engine/base/Debug.h"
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
Hooks& TheHooks() {
    static Hooks* h = new Hooks();
    return *h;
}
void RunHooks(World::Phase phase) {
    auto snapshot = TheHooks().list;
    for (const Hook& h : snapshot) {
        if (h.phase != phase || !h.fn) continue;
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
    struct EndOfFrame {
        ~EndOfFrame() { Detail::World().inFrame = false; }
    } endOfFrame;
    Detail::AdvanceTime(deltaSeconds);
    Detail::SetRoutinePhase(Detail::RoutinePhase::Normal);

    MainThreadDispatcher::RunPending();
    Detail::RunSceneLoadsAtFrameStart();

    Input::BeginFrame();
    RunHooks(Phase::Input);

    ComponentLifecycle::RunStart();
    ComponentLifecycle::RunUpdate();
    Detail::RunRoutines(Detail::RoutinePhase::Normal);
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

bool World::InFrame() { return Detail::World().inFrame; }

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
}

int World::AddFrameHook(Phase phase, std::function<void()> hook) {
    Hooks& h = TheHooks();
    h.list.push_back({++h.lastId, phase, std::move(hook)});
    return h.lastId;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(TheHooks().list, [id](const Hook& h) { return h.id == id; });
}

}  // namespace Engine
