/*
 * Drives components from attachment to destruction and keeps the world's lists in step.
 * AttachSilently registers a component without callbacks, Activate or EnableComponent wakes it,
 * the Run methods call the frame phases, and RunPendingDestroys empties the destroy queues. The
 * flags _awoken, _enabledCalled and _started record which callbacks have run, so that repeated or
 * nested calls do not run them twice.
 */
#include "engine/core/ComponentLifecycle.h"

#include <exception>
#include <unordered_set>

#include "engine/base/Debug.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EngineInternal.h"

namespace Engine {

namespace Detail {

WorldState& World() {
    static WorldState* state = new WorldState();  // lives for the whole run
    return *state;
}

std::unique_ptr<GameObject> Detach(GameObject& object) {
    return ComponentLifecycle::DetachObject(object);
}

}  // namespace Detail

std::unique_ptr<GameObject> ComponentLifecycle::DetachObject(GameObject& object) {
    auto& list = object.parent() ? object.parent()->_children : Detail::World().roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            // Ownership is moved out before the erase; erasing the slot first would free the
            // object. The caller then decides how long it lives.
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

namespace Detail {

void RegisterComponent(Component* c) {
    World().components.push_back(c);
}

}  // namespace Detail

namespace {

void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children()) CollectTree(*child, out);
}

}  // namespace

namespace {
int callbackDepth = 0;
}  // namespace

bool ComponentLifecycle::InCallback() {
    return callbackDepth > 0;
}

void ComponentLifecycle::Call(Component& c, void (Component::*callback)(), const char* what) {
    // The destructor lowers the counter even when the callback throws. Callbacks can nest, so this
    // is a count and not a flag: InCallback stays true until the outermost one returns.
    struct Depth {
        Depth() { ++callbackDepth; }
        ~Depth() { --callbackDepth; }
    } depth;
    // A failing component is logged and the frame goes on; one bad handler must not stop the game.
    try {
        (c.*callback)();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " of " + c.type().name() + " on \"" + c.name() +
                        "\" failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " of " + c.type().name() + " on \"" + c.name() + "\" failed");
    }
}

Component* ComponentLifecycle::AttachSilently(GameObject& object, const ComponentType& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) {
        Debug::LogError("AddComponent: component type \"" + type.name() + "\" cannot be created");
        return nullptr;
    }
    c->_gameObject = &object;
    c->_type = &type;
    Component* raw = c.get();
    // The object owns the component while the world list holds a plain pointer, so Unregister has
    // to remove that pointer before the component is freed.
    object._components.push_back(std::move(c));
    Detail::RegisterComponent(raw);
    return raw;
}

void ComponentLifecycle::Activate(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Awake and OnEnable per object, parents before children; an object switched off on the way
    // is skipped.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Checked again here because a callback of an object handled earlier may have switched
        // this one off after it was pushed.
        if (!o->activeInHierarchy()) continue;
        for (Component* c : o->components()) {
            if (c->_destroyPending) continue;
            if (!c->_awoken) {
                // The flag is set before the call because Awake may re-enter. If Awake disables
                // and re-enables its own component, EnableComponent runs OnEnable at once without
                // a second Awake, and the check below then skips it.
                c->_awoken = true;
                Call(*c, &Component::Awake, "Awake");
            }
            if (c->_enabled && !c->_enabledCalled && !c->_destroyPending && o->activeInHierarchy()) {
                c->_enabledCalled = true;
                Call(*c, &Component::OnEnable, "OnEnable");
            }
        }
        // Pushed in reverse so that the first child is popped first: with children A and B, A and
        // its whole subtree come before B.
        auto kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

void ComponentLifecycle::Deactivate(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* o : tree) {
        for (Component* c : o->components()) {
            // Routines stop even for a component that is disabled. _awoken and _started are left
            // alone, so a later Activate brings OnEnable again but neither Awake nor Start.
            Detail::StopRoutinesOwnedBy(c);
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                Call(*c, &Component::OnDisable, "OnDisable");
            }
        }
    }
}

void ComponentLifecycle::EnableComponent(Component& c) {
    // A component that was attached silently may reach this point without having been woken.
    if (!c._awoken) {
        c._awoken = true;
        Call(c, &Component::Awake, "Awake");
    }
    if (!c._enabledCalled && c._enabled) {
        c._enabledCalled = true;
        Call(c, &Component::OnEnable, "OnEnable");
    }
}

void ComponentLifecycle::DisableComponent(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Call(c, &Component::OnDisable, "OnDisable");
    }
}

void ComponentLifecycle::RunStart() {
    // Works on a copy because a Start that adds components grows the world list. Those newcomers
    // wait for the next RunStart, and until then RunUpdate and RunLateUpdate skip them.
    std::vector<Component*> snapshot = Detail::World().components;
    for (Component* c : snapshot)
        if (!c->_started && c->_awoken && !c->IsDestroyed() && c->isActiveAndEnabled()) {
            c->_started = true;
            Call(*c, &Component::Start, "Start");
        }
}

void ComponentLifecycle::RunUpdate() {
    // The conditions are tested just before each call, so a component disabled by an earlier one
    // in this pass is skipped.
    std::vector<Component*> snapshot = Detail::World().components;
    for (Component* c : snapshot)
        if (c->_started && !c->IsDestroyed() && c->isActiveAndEnabled())
            Call(*c, &Component::Update, "Update");
}

void ComponentLifecycle::RunLateUpdate() {
    std::vector<Component*> snapshot = Detail::World().components;
    for (Component* c : snapshot)
        if (c->_started && !c->IsDestroyed() && c->isActiveAndEnabled())
            Call(*c, &Component::LateUpdate, "LateUpdate");
}

void ComponentLifecycle::Retire(Component& c) {
    // Tests _enabledCalled and not _enabled, so OnDisable always pairs with an OnEnable that ran.
    // _awoken is not reset below, so a second Retire would call OnDestroy again.
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Call(c, &Component::OnDisable, "OnDisable");
    }
    if (c._awoken) Call(c, &Component::OnDestroy, "OnDestroy");
    Detail::StopRoutinesOwnedBy(&c);
    c._life->alive = false;
}

namespace {

// Removes every queued destroy that belongs to a tree being freed.
void DropQueued(Detail::WorldState& world, const std::unordered_set<const GameObject*>& inTree) {
    std::erase_if(world.pendingObjects, [&](GameObject* o) { return inTree.count(o) != 0; });
    // Reads the object through the component, so this has to run while the tree's components still
    // exist.
    std::erase_if(world.pendingComponents, [&](Component* c) { return inTree.count(c->gameObject()) != 0; });
}

void Unregister(const std::unordered_set<const Component*>& gone) {
    auto& list = Detail::World().components;
    std::erase_if(list, [&](Component* c) { return gone.count(c) != 0; });
}

}  // namespace

void ComponentLifecycle::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(*object, tree);
    // The whole tree is marked before the first callback, so during any OnDestroy the other
    // members already report IsDestroyed and refuse new coroutines.
    for (GameObject* o : tree) o->_destroyPending = true;
    // Nothing of this tree may be left in the queues once it is freed.
    auto& world = Detail::World();
    std::unordered_set<const GameObject*> inTree(tree.begin(), tree.end());
    DropQueued(world, inTree);
    std::unordered_set<const Component*> gone;
    // Callbacks for the whole tree finish before anything is freed by the reset below, so an
    // OnDestroy can still reach its parent and children.
    for (GameObject* o : tree) {
        for (auto& owned : o->_components) {
            Component* c = owned.get();
            Retire(*c);
            gone.insert(c);
        }
    }
    for (GameObject* o : tree) o->_life->alive = false;
    Unregister(gone);
    // OnDestroy may have queued more of this tree.
    DropQueued(world, inTree);
    auto owned = Detail::Detach(*object);
    owned.reset();
}

void ComponentLifecycle::RunPendingDestroys() {
    auto& world = Detail::World();
    // Destroys can cause more destroys (an OnDestroy destroying a sibling); run until quiet.
    for (int round = 0; round < 64 && (!world.pendingObjects.empty() || !world.pendingComponents.empty());
         ++round) {
        // The queue is moved out so that destroys requested by callbacks land in a fresh list and
        // are handled in the next round. After 64 rounds the rest stays queued for the next call.
        std::vector<Component*> components = std::move(world.pendingComponents);
        world.pendingComponents.clear();
        std::unordered_set<const Component*> gone;
        for (Component* c : components) {
            GameObject* o = c->gameObject();
            // DestroyNow retires these components; doing it here too would call OnDestroy twice.
            if (o->IsDestroyed()) continue;  // goes with its object below
            Retire(*c);
            gone.insert(c);
        }
        Unregister(gone);
        // Freeing waits until the whole batch is retired and unregistered, so one component's
        // OnDestroy can still use another of the batch.
        for (Component* c : components) {
            if (!gone.count(c)) continue;
            auto& list = c->gameObject()->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        std::vector<GameObject*> objects = std::move(world.pendingObjects);
        world.pendingObjects.clear();
        // Only the top of each destroyed tree is destroyed explicitly; its subtree goes with it.
        std::unordered_set<GameObject*> set(objects.begin(), objects.end());
        std::vector<GameObject*> tops;
        for (GameObject* o : objects) {
            bool ancestorListed = false;
            for (GameObject* p = o->parent(); p; p = p->parent())
                if (set.count(p)) ancestorListed = true;
            // With a parent and its child both queued, only the parent is kept. Destroying the
            // child separately as well would touch an object already freed with its parent.
            if (!ancestorListed) tops.push_back(o);
        }
        for (GameObject* o : tops) DestroyNow(o);
    }
}

}  // namespace Engine
