/*
 * Holds a ray whose two-argument constructor normalizes the direction, so that GetPoint's distance
 * is a length along it.
 */
#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();  // unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
