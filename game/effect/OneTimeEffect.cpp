#include "game/effect/OneTimeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/particles/ParticleSystem.h"

namespace Pawmark::Effect {

void OneTimeEffect::RegisterMembers(Engine::TypeInfo<OneTimeEffect>&) {}

void OneTimeEffect::Awake() {
    _particleSystem = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
}

void OneTimeEffect::Update() {
    if (_ended) return;
    Engine::ParticleSystem* particles = _particleSystem.Get();
    if (!particles || particles->isPlaying()) return;
    if (onEndEffect) onEndEffect();
    Engine::GameObject::Destroy(gameObject());
    _ended = true;
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::OneTimeEffect)
