/*
 * Draws the title scene off screen and checks the result in two ways: widget rectangles are
 * converted to screen pixels, and the captured picture is searched for expected colours inside
 * them. Set-up builds the renderer and text backend, then loads the scene; each Render call steps
 * the world before it captures. Positions throughout count from the bottom left, in the widget
 * rectangles as well as in the picture, so a rectangle can be used directly to pick pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/common/BasicConstants.h"
#include "game/scene/SceneComponents.h"
#include "tests/game/transport/TransportTestWorld.h"
#include "widgets/UIRenderer.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"
#include "widgets/WidgetsRegistration.h"

namespace Pawmark::Interface {
namespace {

using Engine::GameObject;

// The shipped title scene drawn on a 360 x 640 headless screen with the real fonts.
class AccountScreensRenderTest : public Testing::TransportTestWorld {
protected:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    // The scene is loaded last, once the component types are registered and the renderer and fonts
    // are in place. A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        TransportTestWorld::SetUp();
        Engine::RenderRegistration::RegisterAll();
        Widgets::WidgetsRegistration::RegisterAll();
        Scene::SceneComponents::Register();
        _screen = Engine::HeadlessRenderer::Create(kWidth, kHeight);
        ASSERT_TRUE(_screen) << "no headless GL (surfaceless EGL on Mesa)";
        _text = Engine::FreeTypeTextBackend::Create(512, 4);
        ASSERT_TRUE(_text) << "fonts-nanum must be installed (scripts/install-deps.sh)";
        Widgets::UIRenderer::Install(_text);
        // Stored before the scene loads, so the title finds the value from the start.
        Engine::PlayerPrefs::SetInt(Common::BasicConstants::PREF_KEY_AGREE_TERM, 1);
        ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    }
    // The world is emptied while the GL screen still exists, and only then is the screen released.
    // Resetting the pointer does nothing if set-up failed before creating it.
    void TearDown() override {
        Widgets::UIRenderer::Uninstall();
        Engine::World::Reset();
        _screen.reset();
        TransportTestWorld::TearDown();
    }

    std::shared_ptr<Engine::Texture2D> Render() {
        // Runs updates first, so something the test has just opened gets its turn before the
        // picture is taken.
        Step(3);
        _screen->RenderFrame();
        return _screen->Capture();
    }
    // The screen rectangle (pixels from the bottom left) a widget covers.
    static Engine::Rect ScreenRect(const Widgets::UIWidget& widget) {
        auto* root = GameObject::Find("UI Root")->GetComponent<Widgets::UIRoot>();
        const auto corners = widget.worldCorners();
        // Two opposite corners are enough for the rectangle. Taking the minimum and maximum of
        // each axis makes the result independent of which corner comes first.
        const Engine::Vector2 a = root->WorldToScreen(corners[0]);
        const Engine::Vector2 b = root->WorldToScreen(corners[2]);
        return Engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                        std::max(a.y, b.y));
    }
    static Engine::Rect ScreenRectOf(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        // A fatal assertion cannot be used in a function that returns a value, so a missing object
        // is reported and an empty rectangle returned, in which Count finds 0 pixels.
        EXPECT_NE(object, nullptr) << path;
        return object ? ScreenRect(*object->GetComponent<Widgets::UIWidget>()) : Engine::Rect();
    }
    // Pixels of the box for which the test holds.
    template <class Test>
    static int Count(const Engine::Texture2D& picture, Engine::Rect box, Test test) {
        int count = 0;
        // Edges are cut down to whole pixels and the upper one is excluded: a box from 10.7 to
        // 20.9 covers pixels 10 to 19.
        for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
            for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x)
                if (test(picture.GetPixel(x, y))) ++count;
        return count;
    }
    static bool Inside(Engine::Rect box) {
        // The far edges may equal the screen size, because a box ending at 360 has 359 as its last
        // pixel column.
        return box.xMin() >= 0 && box.yMin() >= 0 && box.xMax() <= kWidth && box.yMax() <= kHeight;
    }

    std::unique_ptr<Engine::HeadlessRenderer> _screen;
    std::shared_ptr<Engine::TextBackend> _text;
};

bool Orange(Engine::Color32 c) {
    // The upper limit on green keeps pale colours out: a cream of (255, 246, 232) passes on red
    // but fails on green and blue.
    return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 140;
}
// The brown of the labels, drawn anti-aliased over cream.
bool BrownInk(Engine::Color32 c) {
    // Edge pixels that blend far enough towards cream exceed these limits, so the count covers
    // mainly the cores of the strokes.
    return c.r < 150 && c.g < 110 && c.b < 100;
}

TEST_F(AccountScreensRenderTest, TitlePanelDrawsItsButtonsWhereTheTemplatePutsThemWithHangul) {
    const auto picture = Render();
    const Engine::Rect login = ScreenRectOf("UI Root/LoginUI/ButtonGroup/LoginButton");
    const Engine::Rect signUp = ScreenRectOf("UI Root/LoginUI/ButtonGroup/SignUpButton");
    EXPECT_TRUE(Inside(login));
    EXPECT_TRUE(Inside(signUp));
    // With y growing upwards, the higher button is the one whose lower edge lies above the other's
    // upper edge.
    EXPECT_GT(login.yMin(), signUp.yMax()) << "login above sign-up";
    // The limits are shares of each button's area: a 100 by 40 box would need more than 1600
    // orange pixels here, and fewer than 400 in the sign-up check.
    EXPECT_GT(Count(*picture, login, Orange), static_cast<int>(login.width * login.height * 0.4f))
        << "the login button is orange";
    EXPECT_LT(Count(*picture, signUp, Orange), static_cast<int>(signUp.width * signUp.height * 0.1f))
        << "the sign-up button is cream";
    // "회원가입" in brown on the cream button: ink, but far from all of the label's box.
    const Engine::Rect caption = ScreenRectOf("UI Root/LoginUI/ButtonGroup/SignUpButton/Label");
    const int ink = Count(*picture, caption, BrownInk);
    // A label without glyphs fails the lower limit, and a box filled solid with brown fails the
    // upper one.
    EXPECT_GT(ink, 60);
    EXPECT_LT(ink, static_cast<int>(caption.width * caption.height * 0.5f));
    EXPECT_FALSE(GameObject::Find("UI Root/LoginUI/StartText")) << "no account: no start text";
}

TEST_F(AccountScreensRenderTest, SignUpPopupStaysOnScreenOverADimmedTitle) {
    const auto before = Render();
    const auto brightness = [](Engine::Color32 c) { return c.r + c.g + c.b; };
    // Taken from the picture before the popup opens, as the reference for the same pixel
    // afterwards. The point lies 5 pixels from the left and top edges.
    const Engine::Color32 corner = before->GetPixel(5, kHeight - 5);

    Interface().ShowSignUpPopup();
    const auto picture = Render();
    GameObject* popup = Interface().SignUpPopupObject();
    ASSERT_NE(popup, nullptr);
    for (const char* part :
         {"Window/Frame", "Window/Header", "Window/IdInput", "Window/OkButton", "Window/CloseButton"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(Inside(ScreenRect(*popup->FindChild(part)->GetComponent<Widgets::UIWidget>())));
    }
    // The sum of three channels runs from 0 to 765, and the corner has to lose more than 100 of
    // it, so a slight colour change does not pass as dimming.
    EXPECT_LT(brightness(picture->GetPixel(5, kHeight - 5)), brightness(corner) - 100)
        << "the title is dimmed";
    const Engine::Rect hint = ScreenRect(*popup->FindChild("Window/Info")->GetComponent<Widgets::UIWidget>());
    EXPECT_GT(Count(*picture, hint, BrownInk), 60) << "the Korean hint is drawn";
}

}  // namespace
}  // namespace Pawmark::Interface
