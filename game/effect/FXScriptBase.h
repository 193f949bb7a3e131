#pragma once

#include "engine/core/Component.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::FXHelper {

// The base of effect scripts that animate over time: starts playing when enabled (after a Reset),
// and every frame while playing hands the seconds since its start to UpdateFX.
class FXScriptBase : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<FXScriptBase>& t);

    void Play();
    void Stop();
    // The game clock in seconds.
    static float GetTime();

    bool isPlaying = false;
    float startTime = 0.0f;

protected:
    virtual void UpdateFX(float elapsedTime) = 0;
    virtual void Reset() = 0;

    void OnEnable() override;
    void Update() override;
};

}  // namespace Pawmark::FXHelper
