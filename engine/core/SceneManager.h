#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

// Scenes are files "<resource root>/Scenes/<Name>.scene.json". Loading one destroys every root
// object that is not kept with DontDestroyOnLoad and builds the scene's objects.
class SceneManager {
public:
    // Outside a frame the scene is built at once; inside a frame or a component callback it is
    // built at the end of that (or the next) frame, after the deferred destroys. False (and a log line with
    // the path, the current scene left alone) when the file is missing or malformed.
    static bool LoadScene(std::string_view name);
    // Reads and checks the file on a worker thread; the objects are built on the main thread during
    // a later frame, and then the operation is done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene GetActiveScene();
    // Raised after a scene's objects were built and awoken.
    static Event<const Scene&>& sceneLoaded();

    // Root objects of the active scene (DontDestroyOnLoad ones not included).
    static std::vector<GameObject*> GetRootGameObjects();
    // Root objects kept across loads.
    static std::vector<GameObject*> GetDontDestroyOnLoadObjects();
    // As GameObject::Find: "/Bowl", "/Canvas/Panel", or a name.
    static GameObject* Find(std::string_view nameOrAbsolutePath) {
        return GameObject::Find(nameOrAbsolutePath);
    }

    // Components of type T on any live object (in creation order).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachComponent(includeInactive, [&found](Component* c) {
            found = dynamic_cast<T*>(c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachComponent(includeInactive, [&out](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    // Visits the components AllComponents would list, until the visitor returns false.
    static void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit);
    // Every component not being destroyed; only enabled ones on active objects unless includeInactive.
    static std::vector<Component*> AllComponents(bool includeInactive = false);
};

}  // namespace Engine
