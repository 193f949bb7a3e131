/*
 * Letterboxes one camera to a wanted width-to-height ratio and converts pointer positions to
 * match. Awake picks the camera and ratio, stores them in static members and calls SetCamera,
 * which sets the viewport and creates or removes the black background camera. The size, offset and
 * pointer functions then read that viewport together with the current screen size. As the state is
 * static, the last component to wake with a camera decides for all users of the class.
 */
#include "game/utils/ScreenFit.h"

#include <algorithm>
#include <climits>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"

namespace Pawmark::Utils {

namespace {
// Ratios are compared at two decimals, so that screens a rounding away from 9:16 get no bars.
float CutToTwoDecimals(float value) {
    // The cast drops the rest rather than rounding: 750 by 1334 pixels gives 0.5622 and 9:16 gives
    // 0.5625, and both become 0.56.
    return static_cast<float>(static_cast<int>(value * 100.0f)) / 100.0f;
}
}  // namespace

void ScreenFit::Awake() {
    Engine::Camera* camera = gameObject()->GetComponent<Engine::Camera>();
    if (!camera) camera = Engine::Camera::main();
    if (!camera) {
        Engine::Debug::LogError("No camera available");
        return;
    }
    _cam = camera;
    _wanted = _wantedScreenRatio;
    SetCamera();
}

void ScreenFit::SetCamera() {
    Engine::Camera* camera = _cam.Get();
    // The height is a divisor below; on this return the old viewport stays.
    if (!camera || Engine::Screen::height() <= 0) return;
    const float screenRatio =
        static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    const float wanted = _wanted;
    if (CutToTwoDecimals(screenRatio) == CutToTwoDecimals(wanted)) {
        camera->SetRect(Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
        if (Engine::Camera* background = _backgroundCam.Get())
            Engine::GameObject::Destroy(background->gameObject());
        // Cleared at once, so a later fit that needs bars creates a new camera.
        _backgroundCam = nullptr;
        return;
    }
    if (wanted < screenRatio) {
        // On 1536 by 2048 the ratio is 0.75, so the width is 0.5625 / 0.75 = 0.75 and x is 0.125:
        // 1152 pixels between bars of 192.
        const float width = wanted / screenRatio;
        camera->SetRect(Engine::Rect((1.0f - width) / 2.0f, 0.0f, width, 1.0f));
    } else {
        // On 1080 by 2160 the ratio is 0.5, so the height is about 0.889 and y about 0.056:
        // roughly 1920 pixels between bars of 120.
        const float height = screenRatio / wanted;
        camera->SetRect(Engine::Rect(0.0f, (1.0f - height) / 2.0f, 1.0f, height));
    }
    if (!_backgroundCam.Get()) {
        Engine::GameObject* object = Engine::GameObject::Create(kBackgroundCameraName);
        Engine::Camera* background = object->AddComponent<Engine::Camera>();
        background->SetDepth(static_cast<float>(INT_MIN));
        background->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        background->SetBackgroundColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        // No layer is drawn; this camera only clears the screen to black.
        background->SetCullingMask(0);
        _backgroundCam = background;
    }
}

Engine::Rect ScreenFit::Viewport() {
    if (Engine::Camera* camera = _cam.Get()) return camera->rect();
    // Until a camera is set, the whole screen counts as the viewport.
    return Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
}

int ScreenFit::screenWidth() {
    return static_cast<int>(static_cast<float>(Engine::Screen::width()) * Viewport().width);
}

int ScreenFit::screenHeight() {
    return static_cast<int>(static_cast<float>(Engine::Screen::height()) * Viewport().height);
}

int ScreenFit::xOffset() {
    return static_cast<int>(static_cast<float>(Engine::Screen::width()) * Viewport().x);
}

int ScreenFit::yOffset() {
    return static_cast<int>(static_cast<float>(Engine::Screen::height()) * Viewport().y);
}

Engine::Rect ScreenFit::screenRect() {
    const Engine::Rect v = Viewport();
    const auto w = static_cast<float>(Engine::Screen::width());
    const auto h = static_cast<float>(Engine::Screen::height());
    return Engine::Rect(v.x * w, v.y * h, v.width * w, v.height * h);
}

Engine::Vector3 ScreenFit::mousePosition() {
    Engine::Vector3 pointer = Engine::Input::mousePosition();
    pointer.x -= static_cast<float>(xOffset());
    pointer.y -= static_cast<float>(yOffset());
    return pointer;
}

Engine::Vector2 ScreenFit::guiMousePosition(Engine::Vector2 pointer) {
    const Engine::Rect r = screenRect();
    pointer.x = std::clamp(pointer.x, r.x, r.x + r.width);
    // The fitted bars above and below are equally high, so the same range suits y counted from the
    // top.
    pointer.y = std::clamp(pointer.y, r.y, r.y + r.height);
    return pointer;
}

Engine::Vector2 ScreenFit::guiMousePosition() {
    const Engine::Vector3 pointer = Engine::Input::mousePosition();
    // Immediate-mode interface coordinates count y from the top of the screen.
    return guiMousePosition(
        Engine::Vector2(pointer.x, static_cast<float>(Engine::Screen::height()) - pointer.y));
}

void ScreenFit::ResetState() {
    _wanted = kDefaultScreenRatio;
    // Only the references are dropped: the background camera's object is not destroyed and the
    // fitted camera keeps its viewport.
    _cam = nullptr;
    _backgroundCam = nullptr;
}

void ScreenFit::RegisterMembers(Engine::TypeInfo<ScreenFit>& info) {
    info.Field("_wantedScreenRatio", &ScreenFit::_wantedScreenRatio);
}

}  // namespace Pawmark::Utils

ENGINE_REGISTER_COMPONENT(Pawmark::Utils::ScreenFit)
