#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Pawmark::Resource {

// The life of a manager component that is one per run and kept across scenes (the content tables,
// the player state). Each manager keeps its own registered instance and destroyed flag and hands
// them to these steps, so that all of them find, create and release their instance the same way.
class PersistentManager {
public:
    // The registered manager, else the first found in the scene, else a new object of that name
    // carrying one. Null while the application is not running and once the manager was destroyed.
    template <typename Manager>
    static Manager* Instance(Manager*& instance, bool destroyed, const char* objectName) {
        if (destroyed || !Engine::Application::isRunning()) return nullptr;
        if (instance != nullptr) return instance;
        Manager* found = Engine::SceneManager::FindObjectOfType<Manager>(true);
        if (found == nullptr) {
            Engine::GameObject* object = Engine::GameObject::Create(objectName);
            found = object->template AddComponent<Manager>();
        }
        instance = found;
        return instance;
    }

    // On Awake: the first manager to wake becomes the registered one; every one outlives scene loads.
    template <typename Manager>
    static void Awake(Manager*& instance, Manager* self) {
        if (instance == nullptr) instance = self;
        Engine::GameObject::DontDestroyOnLoad(self->gameObject());
    }

    // On OnDestroy: the registered manager is gone, and none is created again until forgotten.
    template <typename Manager>
    static void Destroyed(Manager*& instance, bool& destroyed, const Manager* self) {
        if (instance == self) instance = nullptr;
        destroyed = true;
    }

    // Lets a new world create the manager again.
    template <typename Manager>
    static void Forget(Manager*& instance, bool& destroyed) {
        destroyed = false;
        instance = nullptr;
    }
};

}  // namespace Pawmark::Resource
