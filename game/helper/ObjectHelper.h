#pragma once

#include <string_view>

#include "engine/core/GameObject.h"

namespace Pawmark::Helper {

// Lookups in the engine's scene tree. Objects found by name are active objects of the loaded scenes
// (Engine::GameObject::Find); child names may be relative paths ("Panel/Button").
class ObjectHelper {
public:
    // The child of that name under the object; null when either is missing.
    static Engine::GameObject* FindChildObject(const Engine::GameObject* parent, std::string_view childName);
    static Engine::GameObject* FindChildObject(std::string_view parentName, std::string_view childName);

    // The object's component of type T; null when the object (or the component) is missing.
    template <class T>
    static T* FindComponent(const Engine::GameObject* object) {
        return object == nullptr ? nullptr : object->GetComponent<T>();
    }
    template <class T>
    static T* FindComponent(std::string_view objectName) {
        return FindComponent<T>(Engine::GameObject::Find(objectName));
    }

    // The object's component of type T, added first when it has none; null for a missing object.
    template <class T>
    static T* AddComponent(Engine::GameObject* object) {
        if (object == nullptr) return nullptr;
        if (T* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }

    // Sets the rendering layer of the object and of all its descendants.
    static void ChangeObjectLayerWithChildren(Engine::GameObject* object, int layer);
};

}  // namespace Pawmark::Helper
