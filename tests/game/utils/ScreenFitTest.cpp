/*
 * Checks how cameras adapt to the screen shape. ScreenFit keeps a 9:16 viewport and adds a
 * background camera when bars remain, InterfaceCamera reduces its orthographic size on narrower
 * screens, and GameCamera turns the tab strip's position into its own. Screen size and the fitted
 * cameras are shared static state, so each test starts from a reset world and a reset ScreenFit.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/camera/GameCamera.h"
#include "game/camera/InterfaceCamera.h"
#include "game/utils/ScreenFit.h"
#include "widgets/UIRoot.h"
#include "widgets/UIScrollView.h"

namespace Pawmark::Utils {
namespace {

class ScreenFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        ScreenFit::ResetState();
    }
    void TearDown() override {
        Engine::World::Reset();
        ScreenFit::ResetState();
        // Later tests in the same process get a 9:16 screen again, whatever size this one used.
        Engine::Screen::SetSize(720, 1280);
    }
    // The order matters: the size and the camera must exist before ScreenFit is added, because the
    // fit happens as the component is added. Callers read the viewport without stepping a frame.
    static Engine::Camera* FitCameraTo(int width, int height) {
        Engine::Screen::SetSize(width, height);
        Engine::GameObject* object = Engine::GameObject::Create("Main Camera");
        Engine::Camera* camera = object->AddComponent<Engine::Camera>();
        object->AddComponent<ScreenFit>();
        return camera;
    }
};

TEST_F(ScreenFitTest, ViewportKeepsNineBySixteenWithBars) {
    struct Case {
        int width, height;
        Engine::Rect viewport;
        bool bars;
    };
    // The shape is width over height, compared with 0.5625. 1440x2960 gives about 0.486, so the
    // viewport keeps 0.865 of the height with bars of about 0.068 above and below. 1536x2048 gives
    // 0.75, so it keeps 0.75 of the width with bars of 0.125 at the sides.
    const Case cases[] = {
        {1080, 1920, {0.0f, 0.0f, 1.0f, 1.0f}, false},
        {1081, 1920, {0.0f, 0.0f, 1.0f, 1.0f}, false},  // 0.563: equal at two decimals
        {1440,
         2960,
         {0.0f, (1.0f - (1440.0f / 2960.0f) / 0.5625f) / 2.0f, 1.0f, (1440.0f / 2960.0f) / 0.5625f},
         true},
        {1536, 2048, {(1.0f - 0.5625f / 0.75f) / 2.0f, 0.0f, 0.75f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Without this reset, the camera and the static fit of the previous case would still be
        // there when the next size is tried.
        Engine::World::Reset();
        ScreenFit::ResetState();
        Engine::Camera* camera = FitCameraTo(c.width, c.height);
        const Engine::Rect r = camera->rect();
        EXPECT_NEAR(r.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(r.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(r.width, c.viewport.width, 1e-4f);
        EXPECT_NEAR(r.height, c.viewport.height, 1e-4f);
        Engine::Camera* background = ScreenFit::backgroundCam();
        EXPECT_EQ(background != nullptr, c.bars);
        if (background) {
            EXPECT_EQ(background->gameObject()->name(), "BackgroundCam");
            // The very low depth puts this camera before the others in drawing order, and the
            // empty culling mask keeps scene objects out of it.
            EXPECT_LT(background->depth(), -2.0e9f);
            EXPECT_EQ(background->cullingMask(), 0);
        }
        // Pixel values are truncated, not rounded: 1536 * 0.75 gives a width of 1152.
        EXPECT_EQ(ScreenFit::screenWidth(), static_cast<int>(static_cast<float>(c.width) * r.width));
        EXPECT_EQ(ScreenFit::yOffset(), static_cast<int>(static_cast<float>(c.height) * r.y));
    }
}

TEST_F(ScreenFitTest, TallScreenViewportIsCentredAndPointerIsRelativeToIt) {
    FitCameraTo(1440, 2960);
    EXPECT_NEAR(ScreenFit::cam()->rect().height, 0.865f, 0.001f);
    const int offset = ScreenFit::yOffset();
    // The fitted height is about 2560 of 2960 pixels, leaving about 200 on each side; the
    // tolerance of 1 absorbs truncation to whole pixels.
    EXPECT_NEAR(offset, (2960 - ScreenFit::screenHeight()) / 2, 1) << "bars of equal height above and below";
    // This point lies left of the screen and inside a bar, so both coordinates are pulled to the
    // nearest edge of the viewport.
    const Engine::Vector2 clamped = ScreenFit::guiMousePosition(Engine::Vector2(-5.0f, 0.0f));
    EXPECT_FLOAT_EQ(clamped.x, 0.0f);
    EXPECT_FLOAT_EQ(clamped.y, ScreenFit::screenRect().y);
}

TEST_F(ScreenFitTest, MatchingScreenLaterRemovesTheBackgroundCamera) {
    FitCameraTo(1536, 2048);
    ASSERT_NE(ScreenFit::backgroundCam(), nullptr);
    Engine::Screen::SetSize(1080, 1920);
    // No frame runs after the size change, so the refit is requested directly.
    ScreenFit::SetCamera();
    EXPECT_EQ(ScreenFit::backgroundCam(), nullptr);
    EXPECT_FLOAT_EQ(ScreenFit::cam()->rect().width, 1.0f);
}

TEST_F(ScreenFitTest, NoCameraIsLoggedAndLeavesNothingFitted) {
    Engine::GameObject::Create("Fitter")->AddComponent<ScreenFit>();
    EXPECT_EQ(ScreenFit::cam(), nullptr);
    EXPECT_EQ(ScreenFit::backgroundCam(), nullptr);
}

TEST_F(ScreenFitTest, InterfaceCameraShrinksOnlyOnNarrowerScreens) {
    EXPECT_FLOAT_EQ(InterfaceCamera::OrthographicSizeFor(1080, 1920, 720, 1280), 1.0f);
    // A screen wider than 9:16 stays at 1; the size never grows above it here.
    EXPECT_FLOAT_EQ(InterfaceCamera::OrthographicSizeFor(1536, 2048, 720, 1280), 1.0f);
    EXPECT_NEAR(InterfaceCamera::OrthographicSizeFor(1440, 2960, 720, 1280), (1440.0f / 2960.0f) / 0.5625f,
                1e-5f);

    Engine::Screen::SetSize(1440, 2960);
    Engine::GameObject* root = Engine::GameObject::Create("UI Root");
    root->AddComponent<Widgets::UIRoot>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera", root);
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    cameraObject->AddComponent<InterfaceCamera>();
    // The size is read after one frame, once the component has had the chance to apply it to its
    // camera.
    Engine::World::Step(0.1f);
    EXPECT_NEAR(camera->orthographicSize(), 0.865f, 0.001f);
}

TEST_F(ScreenFitTest, GameCameraFollowsTheTabStrip) {
    Engine::GameObject* strip = Engine::GameObject::Create("MainScrollView");
    Widgets::UIScrollView* scrollView = strip->AddComponent<Widgets::UIScrollView>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
    // Non-zero y and z values let the final checks show that following the strip changes x alone.
    cameraObject->transform().SetLocalPosition(Engine::Vector3(0.0f, 1.5f, -6.0f));
    cameraObject->AddComponent<Engine::Camera>();
    GameCamera* follower = cameraObject->AddComponent<GameCamera>();
    strip->transform().SetLocalPosition(Engine::Vector3(-1440.0f, 0.0f, 0.0f));
    Engine::World::Step(0.1f);
    EXPECT_FLOAT_EQ(cameraObject->transform().localPosition().x, 0.0f) << "no strip set: the camera stays";

    follower->SetMainScrollView(scrollView);
    Engine::World::Step(0.1f);
    const Engine::Vector3 position = cameraObject->transform().localPosition();
    // The camera moves against the strip at a hundredth of its distance: -1440 becomes 14.4.
    EXPECT_NEAR(position.x, 14.4f, 1e-4f);
    EXPECT_FLOAT_EQ(position.y, 1.5f);
    EXPECT_FLOAT_EQ(position.z, -6.0f);
}

}  // namespace
}  // namespace Pawmark::Utils
