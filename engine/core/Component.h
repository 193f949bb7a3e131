#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"
#include "engine/core/LifeToken.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Routine.h"

namespace Engine {

class ComponentType;
class GameObject;
class Transform;

// The base of every behaviour attached to a GameObject. Made only through
// GameObject::AddComponent (or a template); owned by its object.
//
// Lifecycle: Awake when added (or when its object first becomes active in the hierarchy), then
// OnEnable while enabled and active; Start once, before its first Update; Update and LateUpdate
// every frame while enabled and active; OnDisable when disabled or deactivated; at the deferred
// destroy OnDisable (if enabled) then OnDestroy (if it was awoken).
class Component {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    // The object's name.
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The registered type name (the class name without namespace).
    std::string_view TypeName() const;
    const ComponentType& type() const { return *_type; }

    // Calls a method of the method table by name. False when no registered method of that name takes
    // an argument of this kind; then nothing happens.
    bool Invoke(std::string_view method, MethodArg arg = {});
    // Sets a field of the field table from its JSON form (references cannot be set this way). False
    // and a log line when the field is unknown or the value has the wrong kind.
    bool SetField(std::string_view field, const JsonValue& value);
    // The JSON form of a field (None when unknown, null for references).
    JsonValue GetField(std::string_view field) const;

    // Routines belong to this component: they stop when it is destroyed or its object deactivated.
    // The routine runs at once up to its first wait.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // Shortcuts to the object's own (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Destroy was called for this component or its object (it still exists until the frame ends).
    bool IsDestroyed() const;
    const LifeTokenPtr& lifeToken() const { return _life; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // On a copy made by Instantiate(original object), after its fields were copied and before its
    // Awake: copy here what the field table does not hold (meshes, materials, cached state).
    virtual void CloneFrom(const Component& original) { (void)original; }

private:
    friend class GameObject;
    friend class World;
    friend class ComponentLifecycle;
    friend class ObjectCloner;

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    LifeTokenPtr _life = std::make_shared<LifeToken>();
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable yet
    bool _destroyPending = false;
};

}  // namespace Engine
