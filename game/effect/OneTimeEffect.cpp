/*
 * Checks the particle system every frame and calls the inherited End once it is not playing;
 * _ended keeps that from happening twice.
 */
#include "game/effect/OneTimeEffect.h"

#include "engine/core/TypeInfo.h"
#include "engine/particles/ParticleSystem.h"

namespace Pawmark::Effect {

void OneTimeEffect::RegisterMembers(Engine::TypeInfo<OneTimeEffect>&) {}

void OneTimeEffect::Update() {
    if (_ended) return;
    Engine::ParticleSystem* particles = _particleSystem.Get();
    if (particles && !particles->isPlaying()) End();
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::OneTimeEffect)
