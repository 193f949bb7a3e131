#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Vector3.h"
#include "engine/particles/MinMaxColor.h"
#include "engine/particles/MinMaxFloat.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleCurve.h"
#include "engine/particles/ParticleGradient.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/particles/ParticleSystemEnums.h"

namespace Engine {

template <class T>
class TypeInfo;

// Emits, moves and ages particles; a ParticleSystemRenderer on the same object draws them. Set up
// in templates (every public setting below is a template field of the same name, see README.md).
// The simulation advances in Update with the scaled frame time.
//
// A system plays for `duration` seconds after `startDelay`, emitting `rateOverTime` particles per
// second plus its bursts; a looping one starts over, a one-shot stops emitting and stays playing
// until its last particle has died. Stop() ends emission at once and leaves the live particles to
// finish. Play, Stop, Clear, Simulate and IsAlive act on child systems too unless told not to.
class ParticleSystem : public Component {
public:
    static void RegisterMembers(TypeInfo<ParticleSystem>& t);

    // ---- main settings ----
    float duration = 5.0f;  // seconds of one cycle (at least 0.05)
    bool looping = true;
    float startDelay = 0.0f;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};  // degrees
    MinMaxColor startColor;
    // Multiplies the world's gravity (9.81 down).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    // A fixed seed makes every restart emit the same particles (tests, recorded effects).
    bool useAutoRandomSeed = true;
    uint32_t randomSeed = 0;

    // ---- emission ----
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // ---- shape ----
    ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
    float shapeAngle = 25.0f;  // cone half-angle in degrees
    float shapeRadius = 1.0f;  // cone base and sphere
    Vector3 shapeBoxSize = Vector3::one();

    // ---- over lifetime (no keys: unchanged) ----
    ParticleGradient colorOverLifetime;  // multiplies the start colour
    ParticleCurve sizeOverLifetime;      // multiplies the start size

    // ---- texture sheet animation (tiles counted from the top left, row by row) ----
    bool textureSheetAnimation = false;
    int textureSheetTilesX = 1;
    int textureSheetTilesY = 1;
    // 0..1 of the sheet over a particle's life (no keys: a linear run through every frame).
    ParticleCurve textureSheetFrameOverTime;
    MinMaxFloat textureSheetStartFrame{0.0f};  // in frames
    float textureSheetCycles = 1.0f;

    // ---- control ----
    // Starts (from the beginning when stopped), or resumes a paused system.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle; playing goes on.
    void Clear(bool withChildren = true);
    // Fast-forwards by `t` seconds (from the start when `restart`) in steps of at most 1/60 s and
    // leaves the system paused, as a preview does; Play resumes it.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Between Play and Stop, including the start delay and, for a one-shot, until its particles die.
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    // Emitting or holding live particles (this system or, with children, any below it).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }

    // The texture sheet frame a particle shows now (0 without sheet animation).
    int TextureSheetFrame(const Particle& p) const;
    // Advances the simulation by dt seconds (Update does this with the scaled frame time).
    void Step(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The forms called by name (methods take no defaulted arguments).
    void PlayWithChildren() { Play(true); }
    void StopWithChildren() { Stop(true); }
    void ClearWithChildren() { Clear(true); }

    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void Restart();
    void UpdateParticles(float dt);
    void Emit(int count, float ageAtEnd);
    void EmitOne(float age);
    void RefreshAppearance();
    Vector3 WorldGravity() const;

    std::vector<Particle> _particles;
    ParticleRandom _random;
    std::vector<int> _burstsFired;  // repeats of each burst done in the current cycle
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _emitCarry = 0.0f;  // the fraction of a particle the rate has built up
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

}  // namespace Engine
