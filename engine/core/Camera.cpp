/*
 * Turns a camera's settings and transform into matrices, rays and point conversions between world,
 * viewport and screen space. Viewport coordinates run from 0 to 1 across the camera's rectangle,
 * and z carries the distance along its forward axis. The screen versions rescale through pixelRect
 * and hand over to the viewport versions, so the projection maths stays there. Drawing itself is
 * left to one renderer function shared by all cameras.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(Camera)

void Camera::RegisterMembers(TypeInfo<Camera>& t) {
    t.Field("orthographic", &Camera::_orthographic)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("depth", &Camera::_depth)
        .Field("rect", &Camera::_rect)
        .Field("cullingMask", &Camera::_cullingMask)
        .Field("clearFlags", &Camera::_clearFlags)
        .Field("backgroundColor", &Camera::_backgroundColor);
}

namespace {
Camera::Renderer& TheRenderer() {
    static Camera::Renderer* r = new Camera::Renderer();
    return *r;
}
}  // namespace

// Does nothing until SetRenderer has installed a function.
void Camera::Render() {
    if (TheRenderer()) TheRenderer()(*this);
}

void Camera::SetRenderer(Renderer renderer) {
    TheRenderer() = std::move(renderer);
}

// Scales the fractional rect by the target texture's size, or by the screen's when there is none:
// x 0.5 and width 0.5 on a 1920-wide screen give x 960 and width 960.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(_targetTexture ? _targetTexture->width() : Screen::width());
    float h = static_cast<float>(_targetTexture ? _targetTexture->height() : Screen::height());
    return {_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle yields 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (_orthographic) {
        // The orthographic size is half the visible height, so size 5 at aspect 2 covers -10 to 10
        // across and -5 to 5 up.
        float halfW = _orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfW, halfW, -_orthographicSize, _orthographicSize, _nearClipPlane,
                                _farClipPlane);
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect(), _nearClipPlane, _farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Built with unit scale so that scaling the camera's object does not distort the view. The z
    // flip below then makes points in front of the camera negative in z.
    Matrix4x4 view = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * view;
}

namespace {
// Takes the full vertical angle in degrees and gives half the view height at distance 1; 90
// degrees gives 1.
float TanHalfFov(float fov) {
    return std::tan(fov * 0.5f * 0.017453292519943295f);
}
}  // namespace

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Quaternion rot = transform().rotation();
    Vector3 pos = transform().position();
    if (_orthographic) {
        Vector3 local(nx * _orthographicSize * aspect(), ny * _orthographicSize, _nearClipPlane);
        return Ray(pos + rot * local, rot * Vector3::forward());
    }
    float t = TanHalfFov(_fieldOfView);
    Vector3 dirLocal(nx * t * aspect(), ny * t, 1.0f);
    // The local direction has z 1, so multiplying it by the near distance starts the ray exactly
    // on the near plane. The input z is not used.
    return Ray(pos + rot * (dirLocal * _nearClipPlane), rot * dirLocal);
}

Ray Camera::ScreenPointToRay(Vector3 sp) const {
    Rect r = pixelRect();
    // A rectangle with no width or height maps that axis to 0 instead of dividing by zero.
    Vector3 vp((r.width > 0 ? (sp.x - r.x) / r.width : 0.0f), (r.height > 0 ? (sp.y - r.y) / r.height : 0.0f),
               sp.z);
    return ViewportPointToRay(vp);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    if (_orthographic) {
        return {(local.x / (_orthographicSize * aspect()) + 1.0f) * 0.5f,
                (local.y / _orthographicSize + 1.0f) * 0.5f, local.z};
    }
    float t = TanHalfFov(_fieldOfView);
    // Keeps the division finite for points level with the camera; the returned z is still the real
    // depth. With a 90 degree view, local y 5 at depth 10 gives (0.5 + 1) * 0.5 = 0.75.
    float z = std::fabs(local.z) < 1e-7f ? 1e-7f : local.z;
    return {(local.x / (z * t * aspect()) + 1.0f) * 0.5f, (local.y / (z * t) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

// Inverse of WorldToViewportPoint, so z must be the depth from the camera: y 0.75 at z 10 with a
// 90 degree view returns to local y 5.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    Vector3 local;
    if (_orthographic) {
        local = {nx * _orthographicSize * aspect(), ny * _orthographicSize, vp.z};
    } else {
        float t = TanHalfFov(_fieldOfView);
        local = {nx * t * aspect() * vp.z, ny * t * vp.z, vp.z};
    }
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 sp) const {
    Rect r = pixelRect();
    Vector3 vp((r.width > 0 ? (sp.x - r.x) / r.width : 0.0f), (r.height > 0 ? (sp.y - r.y) / r.height : 0.0f),
               sp.z);
    return ViewportToWorldPoint(vp);
}

// With several tagged cameras the first one found wins; null when there is none.
Camera* Camera::main() {
    for (Camera* c : SceneManager::FindObjectsOfType<Camera>())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto cameras = SceneManager::FindObjectsOfType<Camera>();
    // Lower depth comes first, and the stable sort keeps cameras of equal depth in the order they
    // were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return cameras;
}

}  // namespace Engine
