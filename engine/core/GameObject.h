#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/LifeToken.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Transform.h"

namespace Engine {

template <class T>
const ComponentType& ComponentTypeOf();

// An object of the scene: a name, a tag, a layer, an active flag, a Transform, components and
// children. Objects are owned by the engine (the active scene, or the DontDestroyOnLoad set); a raw
// pointer stays valid until the end of the frame in which the object was destroyed. Hold a Ref to
// keep a handle across frames.
class GameObject {
public:
    // A new active object under `parent`, or a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    GameObject* parent() const { return _parent; }
    // The children in order, as a copy (safe to iterate while the hierarchy changes).
    std::vector<GameObject*> children() const;
    size_t childCount() const { return _children.size(); }
    GameObject* GetChild(size_t index) const;
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Moves the object under `parent` (null: a root of the scene it belongs to). Keeps the local
    // transform unless worldPositionStays. Refuses (and logs) a move under its own descendant.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    // "/" + names from the root, e.g. "/Canvas/Panel".
    std::string path() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Adds a component; Awake (and OnEnable) run at once when the object is active in the hierarchy.
    template <class T>
    requires std::is_base_of_v<Component, T> T* AddComponent() {
        return static_cast<T*>(AddComponentOfType(ComponentTypeOf<T>()));
    }
    // By registered type name; null (and a log line) for an unknown or abstract type.
    Component* AddComponent(std::string_view typeName);
    Component* AddComponentOfType(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive objects only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    // By registered type name (exact type or a subclass registered under that name).
    Component* GetComponent(std::string_view typeName) const;
    std::vector<Component*> components() const;

    // Calls the named method on every component of this object that has it; true when at least
    // one was reached. Unknown names do nothing.
    bool SendMessage(std::string_view method, MethodArg arg = {});
    // The same for this object and all its descendants (active ones, like SendMessage's targets).
    bool BroadcastMessage(std::string_view method, MethodArg arg = {});

    // A descendant by relative path of names ("A/B"); null when absent.
    GameObject* FindChild(std::string_view relativePath) const;
    // By absolute path ("/Bowl", "/Canvas/Panel") or, without a leading "/", by name (or by a
    // relative path from any root); active objects only.
    static GameObject* Find(std::string_view nameOrAbsolutePath);
    static GameObject* FindWithTag(std::string_view tag);

    // Deferred to the end of the frame: the object (with its children) or the component stays
    // usable until then, and Refs to it read null afterwards.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Keeps a root object (an object is moved to the root first) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Destroy was called for this object or an ancestor.
    bool IsDestroyed() const;
    bool isDontDestroyOnLoad() const;
    const LifeTokenPtr& lifeToken() const { return _life; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    friend class ComponentLifecycle;
    friend class ObjectCloner;

    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (const auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _dontDestroyOnLoad = false;
    GameObject* _parent = nullptr;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    LifeTokenPtr _life = std::make_shared<LifeToken>();
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine

#include "engine/core/TypeInfo.h"
