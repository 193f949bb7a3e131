/*
 * Copies an object tree in phases: CopyTree builds the objects and components with silent
 * lifecycle calls and records which copy belongs to which original, then Clone copies field
 * values, calls CloneFrom and finally activates the root. The order matters because a field may
 * point to an object or component that is created later in the walk, so the map must be complete
 * before references are translated.
 */
#include "engine/core/ObjectCloner.h"

#include <unordered_map>
#include <vector>

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace Engine {

namespace {

class CopyMap final : public ObjectRemap {
public:
    // A pointer to something outside the copied tree comes back unchanged, so the copy shares that
    // target with the original. Null isn't in the map either and stays null.
    GameObject* Map(GameObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<const Component*, Component*>> pairs;  // in creation order
};

GameObject* CopyTree(const GameObject& original, GameObject* parent, CopyMap& map) {
    GameObject* copy = GameObject::Create(original.name(), parent);
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    ComponentLifecycle::SetActiveSilently(*copy, original.activeSelf());
    copy->transform().SetLocalPosition(original.transform().localPosition());
    copy->transform().SetLocalRotation(original.transform().localRotation());
    copy->transform().SetLocalScale(original.transform().localScale());
    map.objects[&original] = copy;
    for (Component* c : original.components()) {
        Component* made = ComponentLifecycle::AttachSilently(*copy, c->type());
        // A component that could not be attached stays out of the map, so references to it keep
        // pointing to the original.
        if (!made) continue;
        ComponentLifecycle::SetEnabledSilently(*made, c->enabled());
        map.components[c] = made;
        map.pairs.emplace_back(c, made);
    }
    for (GameObject* child : original.children())
        if (!child->IsDestroyed()) CopyTree(*child, copy, map);
    return copy;
}

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, GameObject* parent) {
    CopyMap map;
    GameObject* root = CopyTree(original, parent, map);
    for (const auto& [from, to] : map.pairs) {
        for (const FieldEntry& field : from->type().fields())
            if (field.copy) field.copy(*from, *to, map);
    }
    // A separate loop, so that CloneFrom runs when the registered fields of the whole tree are
    // already copied.
    for (const auto& [from, to] : map.pairs) to->CloneFrom(*from);
    ComponentLifecycle::Activate(*root);
    return root;
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    return ObjectCloner::Clone(*original, parent);
}

}  // namespace Engine
