#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class ParticleSystem;
}

namespace Pawmark::Effect {

// What the components that end an effect share: the end handler, the effect's first particle system
// (on its object or below) and the one ending: run the handler, then destroy the effect's object.
class EndingEffect : public Engine::Component {
public:
    std::function<void()> onEndEffect;
    bool ended() const { return _ended; }

protected:
    void Awake() override;
    // Runs the handler and destroys the effect's object, once.
    void End();

    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _ended = false;
};

}  // namespace Pawmark::Effect
