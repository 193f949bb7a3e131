#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Pawmark::Utils {

// Fits a camera's viewport to the game's screen ratio (9:16 by default) with black bars: left and
// right on a wider screen, above and below on a taller one. The bars are painted by a camera of its
// own, "BackgroundCam", drawn before every other camera. Fitted once, when the component is created.
class ScreenFit : public Engine::Component {
public:
    static constexpr float kDefaultScreenRatio = 9.0f / 16.0f;
    static constexpr const char* kBackgroundCameraName = "BackgroundCam";

    // Fits the camera to the wanted ratio on the current screen.
    static void SetCamera();

    static float wantedScreenRatio() { return _wanted; }
    static Engine::Camera* cam() { return _cam.Get(); }
    static Engine::Camera* backgroundCam() { return _backgroundCam.Get(); }

    // The fitted viewport in pixels (fractions dropped), and as a pixel rectangle.
    static int screenWidth();
    static int screenHeight();
    static int xOffset();
    static int yOffset();
    static Engine::Rect screenRect();
    // The pointer relative to the viewport's bottom left.
    static Engine::Vector3 mousePosition();
    // An interface pointer (pixels, y from the top of the screen) clamped into the viewport.
    static Engine::Vector2 guiMousePosition(Engine::Vector2 pointer);
    static Engine::Vector2 guiMousePosition();

    // Forgets the fitted and background cameras and the ratio in force (tests).
    static void ResetState();

    static void RegisterMembers(Engine::TypeInfo<ScreenFit>& info);

protected:
    void Awake() override;

private:
    static Engine::Rect Viewport();

    float _wantedScreenRatio = kDefaultScreenRatio;

    static inline float _wanted = kDefaultScreenRatio;
    static inline Engine::Ref<Engine::Camera> _cam;
    static inline Engine::Ref<Engine::Camera> _backgroundCam;
};

}  // namespace Pawmark::Utils
