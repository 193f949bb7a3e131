/*
 * Maintains the tree of scene objects: a parent owns its children through unique_ptr and the
 * world's root list owns the rest, so moving an object means moving that pointer between lists.
 * Active and destroyed states are found by walking up the parents, so a flag on one object covers
 * its whole subtree. Changes that can flip the active state compare it before and after, and pass
 * a difference to ComponentLifecycle. Destroy only marks and queues; the searches by name, path
 * and tag skip marked objects.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentType.h"

namespace Engine {

namespace {

// Empty parts are dropped, so "/A//B/" gives "A" and "B". The parts are views into `path`, whose
// text must outlive them.
void SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

GameObject* FindByNameDepthFirst(GameObject& object, std::string_view name) {
    // An inactive or destroyed object ends the search of its whole branch, because its descendants
    // share that state.
    if (!object.activeInHierarchy() || object.IsDestroyed()) return nullptr;
    if (object.name() == name) return &object;
    for (GameObject* child : object.children())
        if (GameObject* found = FindByNameDepthFirst(*child, name)) return found;
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    if (parent) {
        object->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        Detail::World().roots.push_back(std::move(owned));
    }
    return object;
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(_children.size());
    for (const auto& c : _children) out.push_back(c.get());
    return out;
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

size_t GameObject::siblingIndex() const {
    const auto& list = _parent ? _parent->_children : Detail::World().roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& list = _parent ? _parent->_children : Detail::World().roots;
    size_t current = siblingIndex();
    if (current >= list.size()) return;
    auto owned = std::move(list[current]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(current));
    // `index` counts positions after the removal: in A, B, C, moving A to 1 gives B, A, C. A
    // larger value than the list allows means the end.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            Debug::LogError("GameObject::SetParent: cannot move \"" + _name +
                            "\" under itself or its descendant");
            return;
        }
    }
    // World values and the active state depend on the ancestors, so they are read while the old
    // parent is still in place.
    Vector3 worldPosition = _transform.position();
    Quaternion worldRotation = _transform.rotation();
    Vector3 worldScale = _transform.lossyScale();
    bool wasActive = activeInHierarchy();

    auto owned = Detail::Detach(*this);
    if (!owned) return;
    _parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
    } else {
        _dontDestroyOnLoad = false;
        Detail::World().roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->_transform.lossyScale() : Vector3::one();
        // Local scale is world scale divided by the parent's: world 2 under a parent of 4 gives
        // 0.5. On an axis where the parent's scale is 0, the world value itself is used, which
        // avoids a division by zero.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        _transform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) ComponentLifecycle::Deactivate(*this);
    if (!wasActive && nowActive) ComponentLifecycle::Activate(*this);
}

std::string GameObject::path() const {
    std::string out = "/" + _name;
    for (const GameObject* p = _parent; p; p = p->_parent) out = "/" + p->_name + out;
    return out;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

// Under an inactive parent both readings are false, so the flag changes without any lifecycle
// call. The flag is stored before those calls, so code run from them sees the new state.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool wasActive = activeInHierarchy();
    _activeSelf = active;
    bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) ComponentLifecycle::Deactivate(*this);
    if (!wasActive && nowActive) ComponentLifecycle::Activate(*this);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentType::Find(typeName);
    if (!type) {
        Debug::LogError("AddComponent: unknown component type \"" + std::string(typeName) + "\" on \"" +
                        _name + "\"");
        return nullptr;
    }
    return AddComponentOfType(*type);
}

// On an inactive object the component is attached and returned without Awake or OnEnable being
// called here.
Component* GameObject::AddComponentOfType(const ComponentType& type) {
    Component* c = ComponentLifecycle::AttachSilently(*this, type);
    if (!c) return nullptr;
    if (activeInHierarchy()) {
        c->_awoken = true;
        ComponentLifecycle::Call(*c, &Component::Awake, "Awake");
        // Awake may disable or destroy the component or deactivate the object, so these conditions
        // are tested after it. _enabledCalled prevents a second OnEnable if one was already
        // recorded during Awake.
        if (c->_enabled && !c->_enabledCalled && activeInHierarchy() && !c->_destroyPending) {
            c->_enabledCalled = true;
            ComponentLifecycle::Call(*c, &Component::OnEnable, "OnEnable");
        }
    }
    return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const ComponentType* wanted = ComponentType::Find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : _components)
        if (c->_type->IsA(*wanted) && !c->_destroyPending) return c.get();
    return nullptr;
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : _components)
        if (!c->_destroyPending) out.push_back(c.get());
    return out;
}

bool GameObject::SendMessage(std::string_view method, MethodArg arg) {
    bool reached = false;
    // components() returns a copy, so a called method may add components without upsetting the
    // loop; the new ones miss this message.
    for (Component* c : components())
        if (c->Invoke(method, arg)) reached = true;
    return reached;
}

bool GameObject::BroadcastMessage(std::string_view method, MethodArg arg) {
    bool reached = SendMessage(method, arg);
    // Only children are tested for being active. A broadcast started on an inactive object still
    // reaches that object's own components, but none of its children.
    for (GameObject* child : children())
        if (child->activeInHierarchy() && child->BroadcastMessage(method, arg)) reached = true;
    return reached;
}

// Takes the first live child with a matching name at each step and does not go back: if two
// children are called "A" and only the second holds "B", "A/B" gives null. An empty path gives
// this object, and inactive objects are found too.
GameObject* GameObject::FindChild(std::string_view relativePath) const {
    std::vector<std::string_view> parts;
    SplitPath(relativePath, parts);
    const GameObject* current = this;
    for (std::string_view part : parts) {
        const GameObject* next = nullptr;
        for (const auto& child : current->_children)
            if (child->_name == part && !child->IsDestroyed()) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

GameObject* GameObject::Find(std::string_view nameOrAbsolutePath) {
    if (nameOrAbsolutePath.empty()) return nullptr;
    bool absolute = nameOrAbsolutePath.front() == '/';
    if (absolute || nameOrAbsolutePath.find('/') != std::string_view::npos) {
        std::vector<std::string_view> parts;
        SplitPath(nameOrAbsolutePath, parts);
        if (parts.empty()) return nullptr;
        std::string rest;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (i > 1) rest += '/';
            rest += parts[i];
        }
        // For "/Canvas/Panel", parts[0] is "Canvas" and `rest` is "Panel". Roots can share a name,
        // so a failed match moves on to the next root.
        for (const auto& root : Detail::World().roots) {
            if (root->_name != parts[0] || root->IsDestroyed()) continue;
            GameObject* found = rest.empty() ? root.get() : root->FindChild(rest);
            if (found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    // A plain name is looked for at every depth, whereas "/Bowl" matches only a root.
    for (const auto& root : Detail::World().roots)
        if (GameObject* found = FindByNameDepthFirst(*root, nameOrAbsolutePath)) return found;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first is popped first: roots A (with children B and C) and D
    // are visited as A, B, C, D.
    for (auto it = Detail::World().roots.rbegin(); it != Detail::World().roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
        if (o->_tag == tag) return o;
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    // The mark keeps an object from being queued twice. Its children are not marked; IsDestroyed
    // finds the mark by walking up from them.
    if (!object || object->_destroyPending) return;
    object->_destroyPending = true;
    Detail::World().pendingObjects.push_back(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    Detail::World().pendingComponents.push_back(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // SetParent clears the flag when it makes an object a root, so the flag must be set after the
    // move.
    if (object->_parent) object->SetParent(nullptr, true);
    object->_dontDestroyOnLoad = true;
}

bool GameObject::IsDestroyed() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (o->_destroyPending) return true;
    return false;
}

bool GameObject::isDontDestroyOnLoad() const {
    const GameObject* root = this;
    while (root->_parent) root = root->_parent;
    return root->_dontDestroyOnLoad;
}

}  // namespace Engine
