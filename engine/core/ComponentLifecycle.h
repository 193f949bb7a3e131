#pragma once

// Engine-internal: the lifecycle calls and the bookkeeping shared by GameObject, World, templates
// and scenes. Not for game code.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldState.h"

namespace Engine {

class ComponentLifecycle {
public:
    // Creates a component without calling anything yet (templates set fields before Awake).
    static Component* AttachSilently(GameObject& object, const ComponentType& type);
    // Awake (once) and OnEnable for every component of the subtree that is now active and enabled.
    static void Activate(GameObject& root);
    // OnDisable for every component of the subtree that had OnEnable, and stops their routines.
    static void Deactivate(GameObject& root);
    static void SetActiveSilently(GameObject& o, bool active) { o._activeSelf = active; }
    static void SetEnabledSilently(Component& c, bool enabled) { c._enabled = enabled; }
    static void EnableComponent(Component& c);
    static void DisableComponent(Component& c);

    // The phases of a frame.
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    // Runs the deferred destroys (and any they cause).
    static void RunPendingDestroys();
    // Destroys an object tree now: OnDisable, OnDestroy, routines stopped, Refs cleared, freed.
    static void DestroyNow(GameObject* object);
    static std::unique_ptr<GameObject> DetachObject(GameObject& object);

    // Runs one lifecycle callback; an exception is logged, not passed on.
    static void Call(Component& c, void (Component::*callback)(), const char* what);
    // The end of a component's life: OnDisable when it was enabled, OnDestroy when it woke, its
    // routines stopped and its weak handles cleared.
    static void Retire(Component& c);
    // True while a lifecycle callback runs (the object tree may be mid-walk).
    static bool InCallback();
};

}  // namespace Engine
