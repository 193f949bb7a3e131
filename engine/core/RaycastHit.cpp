/*
 * Finds the Transform of a hit through its collider, or null without one.
 */
#include "engine/core/RaycastHit.h"

#include "engine/core/CapsuleCollider.h"

namespace Engine {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace Engine
