/*
 * Adds up frame times and calls the inherited End once _time is reached: with _time 1 and frames
 * of 0.4 seconds, on the third.
 */
#include "game/effect/LimitTimeEffect.h"

#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Effect {

void LimitTimeEffect::RegisterMembers(Engine::TypeInfo<LimitTimeEffect>& t) {
    t.Field("_time", &LimitTimeEffect::_time);
}

void LimitTimeEffect::Update() {
    if (_ended || !_particleSystem.Get()) return;
    _deltaTime += Engine::Time::deltaTime();
    if (_deltaTime >= _time) End();
}

}  // namespace Pawmark::Effect

ENGINE_REGISTER_COMPONENT(Pawmark::Effect::LimitTimeEffect)
