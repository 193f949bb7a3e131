#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/RaycastHit.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

template <class T>
class TypeInfo;

// A capsule in the local space of its transform: a segment along `direction` (0 x, 1 y, 2 z) of
// total length `height` (end caps included) around `center`, with `radius`. Hit by Physics::Raycast
// while enabled on an active object.
class CapsuleCollider : public Component {
public:
    static void RegisterMembers(TypeInfo<CapsuleCollider>& t);

    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c; }
    float radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float height() const { return _height; }
    void SetHeight(float h) { _height = h; }
    int direction() const { return _direction; }
    void SetDirection(int axis) { _direction = axis; }

    // The nearest hit of the ray within maxDistance; nothing when the ray misses or starts inside.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace Engine
