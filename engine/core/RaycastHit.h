/*
 * Carries the result of one ray hit as plain values plus a collider pointer it doesn't own.
 */
#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

class CapsuleCollider;
class Transform;

struct RaycastHit {
    CapsuleCollider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    Transform* transform() const;
};

}  // namespace Engine
