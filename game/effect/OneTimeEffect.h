#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class ParticleSystem;
template <class T>
class TypeInfo;
}  // namespace Engine

namespace Pawmark::Effect {

// Ends an effect when its particles have stopped: runs the end handler, then destroys the effect's
// object. Without a particle system it never ends by itself.
class OneTimeEffect : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<OneTimeEffect>& t);

    std::function<void()> onEndEffect;
    bool ended() const { return _ended; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _ended = false;
};

}  // namespace Pawmark::Effect
