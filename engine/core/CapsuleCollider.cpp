/*
 * Intersects a ray with a capsule in world space. The local shape is first turned into a world
 * segment and a radius, then the ray is tested against the cylinder side and a sphere at either
 * end, and the nearest entry becomes the hit. The formulas take the ray direction to be of unit
 * length, so the hit distance is in world units.
 */
#include "engine/core/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::RegisterMembers(TypeInfo<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::_center)
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

namespace {

// Nearest t >= 0 at which the ray enters the sphere, or -1.
float RaySphere(const Ray& ray, Vector3 center, float radius) {
    Vector3 oc = ray.origin - center;
    float b = Vector3::Dot(oc, ray.direction);
    float c = Vector3::Dot(oc, oc) - radius * radius;
    // The quadratic is t*t + 2*b*t + c = 0, with no factor on t*t because the direction has unit
    // length. A negative h means the line misses the sphere.
    float h = b * b - c;
    if (h < 0) return -1.0f;
    float t = -b - std::sqrt(h);
    return t >= 0 ? t : -1.0f;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment of almost no length gives nothing to divide by, so either end will do.
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    int axis = std::clamp(_direction, 0, 2);
    // The larger scale across the axis is used, so the cross-section stays round under uneven
    // scaling. For axis 1 the two indices are 2 and 0.
    float radius = _radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float height = _height * s[axis];
    Vector3 localAxis = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    Vector3 centerWorld = t.TransformPoint(_center);
    Vector3 dir = t.TransformDirection(localAxis).normalized();
    // Takes the caps off the height: height 2 and radius 0.5 leave half = 0.5. A height below
    // twice the radius gives 0, and the capsule becomes a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    Vector3 a = centerWorld - dir * half, b = centerWorld + dir * half;
    if (radius <= 0) return std::nullopt;

    // A ray that starts inside the capsule does not hit it.
    if ((ray.origin - ClosestOnSegment(ray.origin, a, b)).sqrMagnitude() <= radius * radius)
        return std::nullopt;

    float best = -1.0f;
    auto consider = [&](float tHit) {
        if (tHit >= 0 && (best < 0 || tHit < best)) best = tHit;
    };
    Vector3 ba = b - a;
    float baba = Vector3::Dot(ba, ba);
    if (baba > 1e-12f) {
        Vector3 oa = ray.origin - a;
        float bard = Vector3::Dot(ba, ray.direction);
        float baoa = Vector3::Dot(ba, oa);
        float rdoa = Vector3::Dot(ray.direction, oa);
        float oaoa = Vector3::Dot(oa, oa);
        // Nears zero when the ray runs along the axis; the side is then skipped and the caps alone
        // can be hit.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-9f && h >= 0) {
            float tHit = (-qb - std::sqrt(h)) / qa;
            // Position along the axis, scaled by baba: 0 is at a and baba is at b. A hit beyond
            // either end lies on the endless cylinder but not on the capsule.
            float y = baoa + tHit * bard;
            if (y > 0 && y < baba) consider(tHit);
        }
    }
    consider(RaySphere(ray, a, radius));
    consider(RaySphere(ray, b, radius));
    if (best < 0 || best > maxDistance) return std::nullopt;

    RaycastHit hit;
    hit.collider = const_cast<CapsuleCollider*>(this);
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    // Measuring from the nearest axis point gives the right normal for the side and the caps
    // alike.
    hit.normal = (hit.point - ClosestOnSegment(hit.point, a, b)).normalized();
    return hit;
}

}  // namespace Engine
