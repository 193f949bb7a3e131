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

// Ends an effect a fixed time after it started counting: runs the end handler, then destroys the
// effect's object. It counts only while it has a particle system.
class LimitTimeEffect : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<LimitTimeEffect>& t);

    std::function<void()> onEndEffect;
    bool ended() const { return _ended; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _time = 1.0f;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _ended = false;
    float _deltaTime = 0.0f;
};

}  // namespace Pawmark::Effect
