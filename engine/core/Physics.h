#pragma once

#include <limits>
#include <optional>

#include "engine/core/Ray.h"
#include "engine/core/RaycastHit.h"

namespace Engine {

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    // The nearest collider hit by the ray within maxDistance whose object's layer is in layerMask
    // (bit n for layer n).
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = kAllLayers);
};

}  // namespace Engine
