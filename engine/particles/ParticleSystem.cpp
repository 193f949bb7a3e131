/*
 * Runs a particle system: it emits, moves, ages and removes particles, and works out how they
 * look. Update passes the frame time to Step, while Simulate feeds Step in short slices and leaves
 * the system paused. Step moves the existing particles first, then emits newborns already advanced
 * to the end of the frame, then refreshes size and colour for both. Emission is driven by a clock
 * that Restart resets along with the delay, the carry, the burst counters and the random state.
 * Playing, emitting and paused are separate flags: emission can end while particles live on, and
 * pausing freezes both.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Mathf.h"
#include "engine/particles/ParticleFieldCodecs.h"

namespace Engine {

namespace {

// Shortest cycle length, so a duration of 0 or less still leaves the emission clock some time to
// run through.
constexpr float kMinDuration = 0.05f;
// Longest slice Simulate passes to Step, which keeps the motion close to that of a game running at
// 60 frames a second.
constexpr float kSimulateStep = 1.0f / 60.0f;
constexpr float kGravity = 9.81f;

// Joins two 32-bit draws into one 64-bit seed. The device is static, so it is opened once and
// shared by the systems.
uint64_t AutoSeed() {
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The strings are the names used from outside the class, so changing one breaks the data that
// refers to it, even if the C++ member keeps its name.
void ParticleSystem::RegisterMembers(TypeInfo<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation)
        .Field("textureSheetTilesX", &ParticleSystem::textureSheetTilesX)
        .Field("textureSheetTilesY", &ParticleSystem::textureSheetTilesY)
        .Field("textureSheetFrameOverTime", &ParticleSystem::textureSheetFrameOverTime)
        .Field("textureSheetStartFrame", &ParticleSystem::textureSheetStartFrame)
        .Field("textureSheetCycles", &ParticleSystem::textureSheetCycles);
    // These names are bound to the WithChildren methods, not to the overloads below that take
    // arguments.
    t.Method("Play", &ParticleSystem::PlayWithChildren)
        .Method("Stop", &ParticleSystem::StopWithChildren)
        .Method("Clear", &ParticleSystem::ClearWithChildren);
}

// Lists this system first, then those found below it. Skipping `this` in the search keeps it from
// being handled twice. The const_cast lets the const IsAlive share this list with the methods that
// change state.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    std::vector<ParticleSystem*> family{const_cast<ParticleSystem*>(this)};
    if (!withChildren) return family;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
        if (p != this) family.push_back(p);
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // A paused system carries on with its clock and random state intact. One that is already
        // playing is left alone.
        if (p->_paused) {
            p->_paused = false;
            continue;
        }
        if (!p->_playing) p->Restart();
    }
}

// Begins a new run but keeps the particles still alive from the last one; Simulate clears them
// itself when it needs a clean start. With a fixed seed the random sequence begins again from the
// same point.
void ParticleSystem::Restart() {
    _random.Seed(useAutoRandomSeed ? AutoSeed() : randomSeed);
    _time = 0.0f;
    _delayLeft = std::max(startDelay, 0.0f);
    _emitCarry = 0.0f;
    _burstsFired.assign(bursts.size(), 0);
    _playing = true;
    _emitting = true;
    _paused = false;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->_playing = false;
        p->_emitting = false;
        // Unpausing matters when the particles are kept: Step does nothing while paused, so they
        // would hang in place instead of living out their time.
        p->_paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->_particles.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->_playing || !p->_particles.empty()) p->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->_particles.clear();
}

// Fast-forwards by `t` seconds. Without `restart` it continues from the current state, and starts
// a run first if the system is neither playing nor paused.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->_particles.clear();
            p->Restart();
        } else if (!p->_playing && !p->_paused) {
            p->Restart();
        }
        p->_paused = false;
        // For t = 0.04 this makes two steps of 1/60 and a last one of about 0.0067. The pause has
        // to be lifted first, since Step returns at once while paused; it is set again afterwards
        // so Update does not move the result.
        for (float left = std::max(t, 0.0f); left > 0.0f; left -= kSimulateStep)
            p->Step(std::min(left, kSimulateStep));
        p->_paused = true;
    }
}

// Counts a system waiting out its start delay as alive, since it is already emitting by its flag.
bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* p : Family(withChildren))
        if (p->_emitting || !p->_particles.empty()) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

// Clears everything, flags included, so a later OnEnable with playOnAwake starts a new run rather
// than resuming.
void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Step(Time::deltaTime());
}

// Gives gravity in the axes the particles are stored in: world axes in world space, otherwise
// turned into the system's own, so that particles still fall downwards when the object is tilted.
// A modifier of 0.5 gives 4.905 units per second squared.
Vector3 ParticleSystem::WorldGravity() const {
    const Vector3 g = Vector3(0.0f, -kGravity, 0.0f) * gravityModifier;
    if (simulationSpace == ParticleSystemSimulationSpace::World) return g;
    return transform().InverseTransformDirection(g);
}

void ParticleSystem::Step(float dt) {
    if (_paused || dt <= 0.0f) return;
    // Must come before emission: newborns are placed where they belong at the end of the frame,
    // and would otherwise be moved and aged twice.
    UpdateParticles(dt);
    if (_emitting) {
        float left = dt;
        // The delay uses up its part of the frame and emission gets the rest: with 0.1 left and a
        // frame of 0.25, 0.15 seconds remain.
        const float used = std::min(left, _delayLeft);
        _delayLeft -= used;
        left -= used;
        const float cycle = std::max(duration, kMinDuration);
        // Splits the frame at cycle ends, so a long frame can cover several cycles. With a cycle
        // of 1, the clock at 0.9 and 0.3 left, the first stretch runs to 1.0 and the next covers 0
        // to 0.2 of a new cycle.
        while (left > 0.0f && _emitting) {
            const float t0 = _time;
            const float t1 = std::min(cycle, _time + left);
            // What remains of the frame after this stretch (the newborns' extra age); a remainder
            // too small to move the clock ends the frame.
            left = t1 > t0 ? left - (t1 - t0) : 0.0f;
            if (rateOverTime > 0.0f) {
                // The fraction is carried between frames, so a low rate still emits. At rate 10
                // over 0.25 seconds from a carry of 0, the carry reaches 2.5: two particles are
                // born and 0.5 stays. Their ages at the end of the stretch are 0.15 and 0.05.
                _emitCarry += rateOverTime * (t1 - t0);
                const int n = static_cast<int>(std::floor(_emitCarry));
                _emitCarry -= static_cast<float>(n);
                // The k-th of n was born when the carry crossed its whole number.
                for (int k = 0; k < n; ++k)
                    EmitOne((_emitCarry + static_cast<float>(n - 1 - k)) / rateOverTime + left);
            }
            // The list can change size during a run; counters that remain keep their value and new
            // ones start at 0.
            if (_burstsFired.size() != bursts.size()) _burstsFired.resize(bursts.size(), 0);
            for (size_t i = 0; i < bursts.size(); ++i) {
                const ParticleBurst& b = bursts[i];
                while (_burstsFired[i] < b.cycles) {
                    const float at = b.time + static_cast<float>(_burstsFired[i]) * b.interval;
                    // The end of a stretch is exclusive: a burst due exactly at t1 waits for the
                    // next stretch, and one due at or after the end of the cycle does not fire in
                    // it.
                    if (at >= t1) break;
                    ++_burstsFired[i];
                    // A burst at 0.02 in a stretch ending at 0.1 is 0.08 old there, plus what is
                    // left of the frame. Negative times count as 0.
                    Emit(b.count, t1 - std::max(at, 0.0f) + left);
                }
            }
            _time = t1;
            if (_time >= cycle) {
                // The carry is not reset here, so the steady rate runs on evenly across the seam
                // between cycles.
                if (looping) {
                    _time = 0.0f;
                    std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
                } else {
                    _emitting = false;
                }
            }
        }
    }
    // Comes after emission so that newborns have their size and colour before anything draws them.
    RefreshAppearance();
    // A finished system counts as playing until its last particle has died.
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::UpdateParticles(float dt) {
    const Vector3 g = WorldGravity();
    std::erase_if(_particles, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0.0f;
    });
    for (Particle& p : _particles) {
        // Velocity is updated before position, so the move already includes this step's gravity.
        // From rest, a step of 0.1 at full gravity gives a speed of 0.981 and a drop of 0.0981.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
}

// The particles of one burst share an age but draw their own random values.
void ParticleSystem::Emit(int count, float ageAtEnd) {
    for (int i = 0; i < count; ++i) EmitOne(ageAtEnd);
}

void ParticleSystem::EmitOne(float age) {
    // Every particle draws the same random numbers in the same order, so a fixed seed repeats.
    ParticleRandom& r = _random;
    const float lifetime = startLifetime.Lerp(r.Value());
    const float speed = startSpeed.Lerp(r.Value());
    const float size = startSize.Lerp(r.Value());
    const float rotation = startRotation.Lerp(r.Value());
    const Color color = startColor.Lerp(r.Value());
    const float frame = textureSheetStartFrame.Lerp(r.Value());
    const float u = r.Value(), v = r.Value(), w = r.Value();
    // Checked only after the draws, so a full system or a particle that would already be dead uses
    // up as many random numbers as an emitted one, and the later particles stay the same.
    if (static_cast<int>(_particles.size()) >= maxParticles || lifetime <= age) return;

    Vector3 point, direction = Vector3::forward();
    const float phi = 2.0f * Mathf::PI * v;
    switch (shape) {
        case ParticleSystemShapeType::Cone: {
            const float angle = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            float tilt = 0.0f;
            if (shapeRadius > 0.0f) {
                // Points on the base disc lean outwards in proportion to their distance from the axis.
                const float rr = std::sqrt(u);
                point = Vector3(std::cos(phi), std::sin(phi), 0.0f) * (shapeRadius * rr);
                tilt = angle * rr;
            } else {
                tilt = std::acos(1.0f - u * (1.0f - std::cos(angle)));  // uniform over the cap
            }
            direction =
                Vector3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
            break;
        }
        case ParticleSystemShapeType::Sphere: {
            // A uniform height on the unit sphere gives evenly spread directions; the max below
            // keeps rounding from putting a negative number under the root.
            const float z = 2.0f * u - 1.0f;
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vector3(ring * std::cos(phi), ring * std::sin(phi), z);
            // The cube root fills the volume evenly: w = 0.125 lands at half the radius, which
            // holds an eighth of the volume.
            point = direction * (shapeRadius * std::cbrt(w));
            break;
        }
        case ParticleSystemShapeType::Box:
            // The box is centred on the origin: u = 0.75 with a width of 4 gives x = 1. The
            // direction stays forward.
            point = Vector3((u - 0.5f) * shapeBoxSize.x, (v - 0.5f) * shapeBoxSize.y,
                            (w - 0.5f) * shapeBoxSize.z);
            break;
    }

    Particle p;
    // World-space particles use the transform only at birth, so moving the object later does not
    // drag them along.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(point);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = point;
        p.velocity = direction * speed;
    }
    const Vector3 g = WorldGravity();
    // Covers the time since birth in one go. Position must be set before velocity, as the formula
    // needs the speed at birth. At age 0.1 and speed 5, the particle has travelled 0.5 and fallen
    // about 0.049 at full gravity.
    p.position += p.velocity * age + g * (0.5f * age * age);
    p.velocity += g * age;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime - age;
    p.startSize = size;
    p.rotation = rotation;
    p.startColor = color;
    p.startFrame = frame;
    _particles.push_back(p);
}

// Works from the start values each time, so factors do not build up from step to step. Without
// keys the factors are 1 and white.
void ParticleSystem::RefreshAppearance() {
    for (Particle& p : _particles) {
        const float t = p.normalizedAge();
        p.size = p.startSize * sizeOverLifetime.Evaluate(t, 1.0f);
        p.color = p.startColor * colorOverLifetime.Evaluate(t);
    }
}

// Picks a frame in 0..frames-1. With 8 frames, 2 cycles and an age of 0.3, the phase is 0.6;
// without curve keys that is also the value, giving frame 4. A start frame of 6 makes 10, which
// wraps to 2.
int ParticleSystem::TextureSheetFrame(const Particle& p) const {
    const int frames = std::max(textureSheetTilesX, 1) * std::max(textureSheetTilesY, 1);
    if (!textureSheetAnimation || frames <= 1) return 0;
    const float cycles = std::max(textureSheetCycles, 0.0f);
    float phase = p.normalizedAge() * cycles;
    phase -= std::floor(phase);
    const float value = Mathf::Clamp01(textureSheetFrameOverTime.Evaluate(phase, phase));
    // The min keeps a curve value of exactly 1 on the last frame instead of one past it.
    const int frame = std::min(frames - 1, static_cast<int>(value * static_cast<float>(frames))) +
                      static_cast<int>(std::floor(p.startFrame));
    // The second modulo handles negative start frames, since % keeps the sign: -1 of 8 becomes 7.
    return ((frame % frames) + frames) % frames;
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::ParticleSystem)
