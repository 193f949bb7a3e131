#pragma once

// Engine-internal hooks between the frame loop and the modules it drives. Not for game code.

#include <cstddef>
#include <cstdint>

namespace Engine {
class Component;
}

namespace Engine::Detail {

// Time
void AdvanceTime(float deltaSeconds);
void ResetTime();

// Routines
enum class RoutinePhase { Normal, EndOfFrame };
void RunRoutines(RoutinePhase phase);
void SetRoutinePhase(RoutinePhase phase);
void StopRoutinesOwnedBy(const Component* owner);
void StopAllRoutines();
size_t RunningRoutineCount();

// Scenes: finished background loads and loads asked for during a frame.
void RunSceneLoadsAtFrameStart();
void RunSceneLoadsAtFrameEnd();
void ResetScenes();

// Caches
void ResetResourceCache();
void ResetPlayerPrefsCache();

}  // namespace Engine::Detail
