/*
 * Stores only values relative to the parent and works out world values by walking up the parents
 * on each call. Nothing is cached, so moving a parent needs no update below it. Questions about
 * the hierarchy go to the owning GameObject.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _owner->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const {
    return _owner->childCount();
}

Transform* Transform::GetChild(size_t index) const {
    GameObject* c = _owner->GetChild(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view relativePath) const {
    GameObject* c = _owner->FindChild(relativePath);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::root() const {
    GameObject* o = _owner;
    while (o->parent()) o = o->parent();
    return &o->transform();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    // Under a parent at (10, 0, 0) with scale 2 and no rotation, local (1, 0, 0) gives (12, 0, 0).
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* p = parent();
    _localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    Transform* p = parent();
    // Cancels the parent's turn: a world yaw of 120 degrees under a parent at 90 is stored as 30.
    _localRotation = p ? Quaternion::Inverse(p->rotation()) * worldRotation : worldRotation;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
    // The local form turns delta by the world rotation but does not scale it, so the distance is
    // in world units.
    if (relativeToSelf)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeToSelf)
        _localRotation = _localRotation * q;
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace Engine
