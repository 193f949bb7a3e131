/*
 * Builds and tags parts of the object tree; both AddChild forms pass the parent's layer on to what
 * they create.
 */
#include "widgets/UITools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace Widgets {

void UITools::SetLayer(Engine::GameObject* object, int layer) {
    if (!object) return;
    object->SetLayer(layer);
    for (Engine::GameObject* child : object->children()) SetLayer(child, layer);
}

Engine::GameObject* UITools::AddChild(Engine::GameObject* parent, std::string_view templatePath) {
    Engine::GameObject* child = Engine::Instantiate(templatePath, parent);
    if (!child) return nullptr;
    // Parenting comes before the resets below, since local values are relative to the parent.
    if (child->parent() != parent) child->SetParent(parent);
    // Without a parent the instance keeps its own layers.
    if (parent) SetLayer(child, parent->layer());
    Engine::Transform& t = child->transform();
    t.SetLocalPosition(Engine::Vector3());
    t.SetLocalRotation(Engine::Quaternion::identity());
    t.SetLocalScale(Engine::Vector3::one());
    return child;
}

Engine::GameObject* UITools::AddChild(Engine::GameObject* parent) {
    Engine::GameObject* child = Engine::GameObject::Create("GameObject", parent);
    // The new object has no descendants yet, so setting its own layer is enough.
    if (parent) child->SetLayer(parent->layer());
    return child;
}

}  // namespace Widgets
