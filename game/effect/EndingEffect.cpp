/*
 * Awake looks up the particle system the derived classes watch; End calls the handler before
 * Destroy, while the effect's object still exists.
 */
#include "game/effect/EndingEffect.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace Pawmark::Effect {

void EndingEffect::Awake() {
    _particleSystem = gameObject()->GetComponentInChildren<Engine::ParticleSystem>(true);
}

void EndingEffect::End() {
    if (_ended) return;
    if (onEndEffect) onEndEffect();
    Engine::GameObject::Destroy(gameObject());
    _ended = true;
}

}  // namespace Pawmark::Effect
