/*
 * Tests a ray against the capsule colliders the scene manager finds, one after another, and keeps
 * the closest hit.
 */
#include "engine/core/Physics.h"

#include "engine/core/CapsuleCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (CapsuleCollider* c : SceneManager::FindObjectsOfType<CapsuleCollider>()) {
        int layer = c->gameObject()->layer();
        // Layer 5 needs 1 << 5 = 32 set in the mask. The range test comes first because shifting
        // by a negative or too large count is undefined.
        if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
        auto hit = c->Raycast(ray, maxDistance);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    return nearest;
}

}  // namespace Engine
