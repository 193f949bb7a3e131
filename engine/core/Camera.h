#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/RenderTarget.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

template <class T>
class TypeInfo;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view of the scene: looks along its transform's forward (z), up along its up. Holds what a
// renderer needs to draw it and what input needs to cast rays through it. Screen points are pixels
// from the bottom left of Screen; viewport points go 0..1 across the camera's rect.
class Camera : public Component {
public:
    static void RegisterMembers(TypeInfo<Camera>& t);

    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool o) { _orthographic = o; }
    // Half the view height in world units (orthographic).
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float f) { _fieldOfView = f; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float n) { _nearClipPlane = n; }
    float farClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float f) { _farClipPlane = f; }
    // Drawing order: lower depth first.
    float depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    // Normalised viewport rectangle on the screen.
    Rect rect() const { return _rect; }
    void SetRect(Rect r) { _rect = r; }
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    // Draws into this target instead of the screen (null: the screen). The pixel rect then
    // follows the target's size.
    const std::shared_ptr<RenderTarget>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTarget> target) { _targetTexture = std::move(target); }

    // Renders this camera once, now, through the renderer a backend installed (nothing without one).
    void Render();
    using Renderer = std::function<void(Camera&)>;
    static void SetRenderer(Renderer renderer);

    Rect pixelRect() const;
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    // World to camera space (camera looks down -z there, as OpenGL expects).
    Matrix4x4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // z of the result is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z of the argument is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

    // The first enabled camera on an active object tagged "MainCamera" (null when none).
    static Camera* main();
    // Enabled cameras on active objects, by depth.
    static std::vector<Camera*> allCameras();

private:
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    float _depth = 0.0f;
    Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
    int _cullingMask = ~0;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<RenderTarget> _targetTexture;
};

}  // namespace Engine
