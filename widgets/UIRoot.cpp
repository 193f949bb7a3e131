#include "widgets/UIRoot.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UICamera.h"

namespace Widgets {

namespace {
std::vector<UIRoot*>& Roots() {
    static std::vector<UIRoot*> roots;
    return roots;
}
// Screens report 0 before a backend has set a size; treat that as the default window.
float ScreenWidth() {
    return Engine::Screen::width() > 0 ? static_cast<float>(Engine::Screen::width()) : 540.0f;
}
float ScreenHeight() {
    return Engine::Screen::height() > 0 ? static_cast<float>(Engine::Screen::height()) : 960.0f;
}
}  // namespace

void UIRoot::RegisterMembers(Engine::TypeInfo<UIRoot>& t) {
    t.Field("manualWidth", &UIRoot::_manualWidth);
    t.Field("manualHeight", &UIRoot::_manualHeight);
    t.Field("fitWidth", &UIRoot::_fitWidth);
}

int UIRoot::activeHeight() const {
    const int height = std::max(1, _manualHeight);
    if (_fitWidth && _manualWidth > 0) {
        const float screenAspect = ScreenWidth() / ScreenHeight();
        const float designAspect = static_cast<float>(_manualWidth) / static_cast<float>(height);
        if (screenAspect < designAspect)
            return static_cast<int>(static_cast<float>(_manualWidth) / screenAspect + 0.5f);
    }
    return height;
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / ScreenHeight();
}

Engine::Camera* UIRoot::interfaceCamera() const {
    for (Engine::Camera* camera : gameObject()->GetComponentsInChildren<Engine::Camera>())
        if (camera->enabled() && camera->orthographic()) return camera;
    return nullptr;
}

Engine::Rect UIRoot::visibleRect() const {
    if (const Engine::Camera* camera = interfaceCamera()) {
        const Engine::Rect pixels = camera->pixelRect();
        const Engine::Vector2 a = ScreenToRoot({pixels.xMin(), pixels.yMin()});
        const Engine::Vector2 b = ScreenToRoot({pixels.xMax(), pixels.yMax()});
        return Engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                        std::max(a.y, b.y));
    }
    const float h = static_cast<float>(activeHeight());
    const float w = h * ScreenWidth() / ScreenHeight();
    return {-w * 0.5f, -h * 0.5f, w, h};
}

Engine::Vector2 UIRoot::ScreenToRoot(Engine::Vector2 screen) const {
    if (interfaceCamera()) {
        const Engine::Vector3 local = transform().InverseTransformPoint(ScreenToWorld(screen));
        return {local.x, local.y};
    }
    const float k = pixelSizeAdjustment();
    return {(screen.x - ScreenWidth() * 0.5f) * k, (screen.y - ScreenHeight() * 0.5f) * k};
}

Engine::Vector3 UIRoot::ScreenToWorld(Engine::Vector2 screen) const {
    if (const Engine::Camera* camera = interfaceCamera()) {
        // The camera's point for that pixel, moved along the view onto the root's plane.
        Engine::Vector3 local =
            transform().InverseTransformPoint(camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f}));
        local.z = 0.0f;
        return transform().TransformPoint(local);
    }
    const Engine::Vector2 local = ScreenToRoot(screen);
    return transform().TransformPoint(Engine::Vector3(local.x, local.y, 0.0f));
}

Engine::Vector2 UIRoot::WorldToScreen(Engine::Vector3 world) const {
    if (const Engine::Camera* camera = interfaceCamera()) {
        const Engine::Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    const Engine::Vector3 local = transform().InverseTransformPoint(world);
    const float k = pixelSizeAdjustment();
    return {local.x / k + ScreenWidth() * 0.5f, local.y / k + ScreenHeight() * 0.5f};
}

void UIRoot::UpdateScale() {
    const float s = 2.0f / static_cast<float>(activeHeight());
    transform().SetLocalScale(Engine::Vector3(s, s, s));
}

const std::vector<UIRoot*>& UIRoot::list() {
    return Roots();
}

UIRoot* UIRoot::FindFor(const Engine::GameObject* object) {
    return object ? object->GetComponentInParent<UIRoot>() : nullptr;
}

void UIRoot::Awake() {
    UpdateScale();
}

void UIRoot::OnEnable() {
    auto& roots = Roots();
    if (std::find(roots.begin(), roots.end(), this) == roots.end()) roots.push_back(this);
    UpdateScale();
}

void UIRoot::OnDisable() {
    std::erase(Roots(), this);
}

void UIRoot::Update() {
    UpdateScale();
    UICamera::ProcessInputWithoutCamera();
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIRoot)
