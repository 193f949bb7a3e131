#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
template <class T>
class TypeInfo;
class Camera;
}  // namespace Engine

namespace Widgets {

// The top of a widget tree. It scales a fixed design height (manualHeight, 1280 by default) to
// the screen: inside the root one unit is one design pixel, the origin is the centre of the
// screen and y points up. The root object itself is scaled by 2 / activeHeight so that an
// orthographic interface camera of size 1 under it sees exactly the design height.
// With fitWidth set, a screen narrower than manualWidth : manualHeight grows the active height so
// that the whole design width stays visible. When an orthographic camera sits under the root (the
// interface camera), screen points are mapped through it, so that pointer events land where that
// camera draws the widgets even after its size or viewport was changed for the screen's shape.
class UIRoot : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<UIRoot>& t);

    int manualWidth() const { return _manualWidth; }
    void SetManualWidth(int width) { _manualWidth = width; }
    int manualHeight() const { return _manualHeight; }
    void SetManualHeight(int height) { _manualHeight = height; }
    bool fitWidth() const { return _fitWidth; }
    void SetFitWidth(bool fit) { _fitWidth = fit; }

    // The design height that covers the screen now.
    int activeHeight() const;
    // Design pixels per screen pixel (without an interface camera).
    float pixelSizeAdjustment() const;
    // The visible area in root units.
    Engine::Rect visibleRect() const;
    // The enabled orthographic camera under the root, or null.
    Engine::Camera* interfaceCamera() const;

    // A screen point (pixels from the bottom left) in root units, and in world space.
    Engine::Vector2 ScreenToRoot(Engine::Vector2 screen) const;
    Engine::Vector3 ScreenToWorld(Engine::Vector2 screen) const;
    Engine::Vector2 WorldToScreen(Engine::Vector3 world) const;

    // Applies the scale for the current screen size (done every frame and when enabled).
    void UpdateScale();

    // The enabled roots, in the order they were enabled.
    static const std::vector<UIRoot*>& list();
    // The root above an object, or null.
    static UIRoot* FindFor(const Engine::GameObject* object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int _manualWidth = 720;
    int _manualHeight = 1280;
    bool _fitWidth = false;
};

}  // namespace Widgets
