#include "game/effect/LimitTimeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/particles/ParticleSystem.h"

namespace Pawmark::Effect {

void LimitTimeEffect::RegisterMembers(Engine::TypeInfo<LimitTimeEffect>& t) {
    t.Field("_time", &LimitTimeEffect::_time);
}

void LimitTimeEffect::Awake() {
    _particleSystem = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
}

void LimitTimeEffect::Update() {
    if (_ended || !_particleSystem.Get()) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime < _time) return;
    if (onEndEffect) onEndEffect();
    Engine::GameObject::Destroy(gameObject());
    _ended = true;
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::LimitTimeEffect)
