/*
 * Drives derived scripts by elapsed time: enabling resets and starts them, Update feeds UpdateFX,
 * and Stop resets them again.
 */
#include "game/effect/FXScriptBase.h"

#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::FXHelper {

void FXScriptBase::RegisterMembers(Engine::TypeInfo<FXScriptBase>& t) {
    t.Method("Play", &FXScriptBase::Play).Method("Stop", &FXScriptBase::Stop);
}

float FXScriptBase::GetTime() {
    return Engine::Time::time();
}

void FXScriptBase::OnEnable() {
    Reset();
    Play();
}

void FXScriptBase::Play() {
    if (isPlaying) return;
    startTime = GetTime();
    isPlaying = true;
}

void FXScriptBase::Stop() {
    if (!isPlaying) return;
    isPlaying = false;
    Reset();
}

void FXScriptBase::Update() {
    if (!isPlaying) return;
    const float elapsed = GetTime() - startTime;
    // A startTime set ahead of the clock holds UpdateFX back until that moment is reached.
    if (elapsed >= 0.0f) UpdateFX(elapsed);
}

}  // namespace Pawmark::FXHelper
