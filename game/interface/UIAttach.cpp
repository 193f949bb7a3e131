/*
 * Instantiates a template under a parent object, then overwrites the copy's layer and local
 * transform, so the values the template holds for these do not survive.
 */
#include "game/interface/UIAttach.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace Pawmark::Interface {

Engine::GameObject* UIAttach::AddChild(Engine::GameObject& parent, const Engine::Template& childTemplate) {
    Engine::GameObject* child = childTemplate.Instantiate(&parent);
    // Callers must be ready for null: a failed instantiation is passed on.
    if (!child) return nullptr;
    child->SetLayer(parent.layer());
    Engine::Transform& transform = child->transform();
    transform.SetLocalPosition(Engine::Vector3::zero());
    transform.SetLocalRotation(Engine::Quaternion::identity());
    transform.SetLocalScale(Engine::Vector3::one());
    return child;
}

}  // namespace Pawmark::Interface
