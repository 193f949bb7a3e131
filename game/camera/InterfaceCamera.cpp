/*
 * Fits the interface camera to the screen shape in two stages: Awake takes the design size from a
 * parent UIRoot, and Start turns it into an orthographic size. The size is set once, so this code
 * does not follow a later change of screen shape.
 */
#include "game/camera/InterfaceCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "widgets/UIRoot.h"

namespace Pawmark {

float InterfaceCamera::OrthographicSizeFor(int screenWidth, int screenHeight, float baseWidth,
                                           float baseHeight) {
    // Guards both divisions below; an unusable size falls back to the normal 1.
    if (screenHeight <= 0 || baseHeight <= 0.0f || baseWidth <= 0.0f) return 1.0f;
    const float screenRatio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // Against 720x1280 (0.5625), a 1080x2400 screen (0.45) gives 0.8, while a wider one is capped
    // at 1.
    return std::min(1.0f, screenRatio / (baseWidth / baseHeight));
}

void InterfaceCamera::Awake() {
    _uiCamera = gameObject()->GetComponent<Engine::Camera>();
    // Without a root above, the 720x1280 defaults stand.
    if (Widgets::UIRoot* root = gameObject()->GetComponentInParent<Widgets::UIRoot>()) {
        _baseWidth = static_cast<float>(root->manualWidth());
        _baseHeight = static_cast<float>(root->manualHeight());
    }
}

void InterfaceCamera::Start() {
    if (Engine::Camera* camera = _uiCamera.Get()) {
        camera->SetOrthographicSize(
            OrthographicSizeFor(Engine::Screen::width(), Engine::Screen::height(), _baseWidth, _baseHeight));
    }
}

void InterfaceCamera::RegisterMembers(Engine::TypeInfo<InterfaceCamera>&) {}

}  // namespace Pawmark

ENGINE_REGISTER_COMPONENT(Pawmark::InterfaceCamera)
