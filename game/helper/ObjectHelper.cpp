/*
 * Finds objects in the scene tree and sets a layer on a whole subtree; null objects and empty
 * child names end the work early.
 */
#include "game/helper/ObjectHelper.h"

namespace Pawmark::Helper {

Engine::GameObject* ObjectHelper::FindChildObject(const Engine::GameObject* parent,
                                                  std::string_view childName) {
    if (parent == nullptr || childName.empty()) return nullptr;
    return parent->FindChild(childName);
}

Engine::GameObject* ObjectHelper::FindChildObject(std::string_view parentName, std::string_view childName) {
    // A parent name that finds nothing becomes a null parent, which the pointer overload answers
    // with null.
    return FindChildObject(Engine::GameObject::Find(parentName), childName);
}

void ObjectHelper::ChangeObjectLayerWithChildren(Engine::GameObject* object, int layer) {
    if (object == nullptr) return;
    object->SetLayer(layer);
    for (Engine::GameObject* child : object->children()) ChangeObjectLayerWithChildren(child, layer);
}

}  // namespace Pawmark::Helper
