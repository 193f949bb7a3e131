#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/common/SingleInstance.h"

namespace Pawmark::Common {

// The base of every manager: one per run, created on first use and kept across scenes.
//
//     class SoundManager : public Common::Manager<SoundManager> {
//     public:
//         static constexpr const char* kObjectName = "SoundManager";  // the object made on first use
//     protected:
//         void Awake() override { Manager::Awake(); ... }             // the base's steps first
//     };
//
// Instance() returns the registered manager, else the first one in the scene (inactive ones
// included), else one on a new object named kObjectName; whichever it is outlives scene loads. It is
// null while the application is not running and once the registered manager was destroyed, so that
// nothing made during shut-down outlives it. ResetInstanceState() lets a fresh world (a test, a
// restarted client) make one again.
template <class T>
class Manager : public SingleInstance<T> {
    using Base = SingleInstance<T>;

public:
    static T* Instance() {
        if (destroyed || !Engine::Application::isRunning()) return nullptr;
        if (T* live = Base::Registered()) return live;
        T* found = Engine::SceneManager::FindObjectOfType<T>(true);
        if (!found) found = Engine::GameObject::Create(T::kObjectName)->template AddComponent<T>();
        Base::Register(found);
        Engine::GameObject::DontDestroyOnLoad(found->gameObject());
        return found;
    }

    static void ResetInstanceState() {
        Base::Unregister();
        destroyed = false;
    }

protected:
    void Awake() override {
        Base::Awake();
        Engine::GameObject::DontDestroyOnLoad(this->gameObject());
    }
    void OnDestroy() override {
        // The registered manager is gone (or none was registered): none is made again until reset.
        if (Base::Registered() == this || !Base::Registered()) {
            destroyed = true;
            Base::Unregister();
        }
    }

private:
    static inline bool destroyed = false;
};

}  // namespace Pawmark::Common
