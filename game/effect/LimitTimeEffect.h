#pragma once

#include "game/effect/EndingEffect.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Effect {

// Ends an effect a fixed time after it started counting: runs the end handler, then destroys the
// effect's object. It counts only while it has a particle system.
class LimitTimeEffect : public EndingEffect {
public:
    static void RegisterMembers(Engine::TypeInfo<LimitTimeEffect>& t);

protected:
    void Update() override;

private:
    float _time = 1.0f;
    float _deltaTime = 0.0f;
};

}  // namespace Pawmark::Effect
