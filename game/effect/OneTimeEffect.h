#pragma once

#include "game/effect/EndingEffect.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Pawmark::Effect {

// Ends an effect when its particles have stopped: runs the end handler, then destroys the effect's
// object. Without a particle system it never ends by itself.
class OneTimeEffect : public EndingEffect {
public:
    static void RegisterMembers(Engine::TypeInfo<OneTimeEffect>& t);

protected:
    void Update() override;
};

}  // namespace Pawmark::Effect
