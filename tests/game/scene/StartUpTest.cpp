/*
 * Drives the start-up path from the splash scene through the title to the touch handling of the
 * main scene. Scenes are loaded or built by hand, time advances only through Step(), and input is
 * injected between steps, so each expectation looks at a known frame. Screen size, resource root,
 * preferences and the widget camera are shared state that the fixture or the test itself sets
 * before the scene that reads them is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/CapsuleCollider.h"
#include "engine/core/Input.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"
#include "engine/video/VideoPlayer.h"
#include "game/common/BasicConstants.h"
#include "game/scene/GameManager.h"
#include "game/scene/SceneComponents.h"
#include "game/scene/TitleScene.h"
#include "game/utils/ScreenFit.h"
#include "tests/game/transport/TransportTestWorld.h"
#include "widgets/UICamera.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

namespace Pawmark::Scene {
namespace {

using Engine::GameObject;

// Stands in for the main cat's controller: remembers the colliders it was touched on.
class TouchRecorder : public Engine::Component {
public:
    void ActionTouch(Engine::CapsuleCollider* collider) { touches.push_back(collider); }
    // The method is registered under its name because the game code has no knowledge of this test
    // type and can't call it directly.
    static void RegisterMembers(Engine::TypeInfo<TouchRecorder>& info) {
        info.Method("ActionTouch", &TouchRecorder::ActionTouch);
    }
    // Kept in order of arrival, so both the number of touches and the collider of each one can be
    // checked. The pointers are not owned.
    std::vector<Engine::CapsuleCollider*> touches;
};

// Adds a 720 x 1280 portrait screen, a clean widget camera and the registered scene components to
// the transport test world.
class StartUpTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        TransportTestWorld::SetUp();
        Engine::Screen::SetSize(720, 1280);
        Widgets::UICamera::Reset();
        // Scene files name their components by type, so the types must be registered before a test
        // loads a scene.
        SceneComponents::Register();
    }
    void TearDown() override {
        Widgets::UICamera::Reset();
        TransportTestWorld::TearDown();
    }

    // Holds the key for one step and releases it for another, so that two calls count as two
    // separate presses. One call therefore takes two steps, or 0.2 s at the 0.1 s a step lasts
    // here.
    static void PressBack() {
        Engine::Input::SetKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::SetKey(Engine::KeyCode::Escape, false);
        Step();
    }
};

TEST_F(StartUpTest, SplashPlaysTheClipThenLoadsTheTitle) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("SplashScene"));
    Step();
    GameObject* splash = GameObject::Find("SplashScene");
    ASSERT_NE(splash, nullptr);
    auto* player = splash->GetComponent<Engine::VideoPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->info().duration, 0.0) << "the shipped clip opens";
    EXPECT_TRUE(Engine::Screen::neverSleep());
    EXPECT_EQ(Engine::Screen::orientation(), Engine::ScreenOrientation::Portrait);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "SplashScene") << "the clip is still playing";
    EXPECT_TRUE(StepUntilScene("TitleScene"));
}

TEST_F(StartUpTest, SplashWithoutItsClipGoesStraightOnToTheTitle) {
    // A resource root with the two scenes but no clip.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pawmark_splash_noclip";
    std::filesystem::create_directories(root / "Scenes");
    // Overwriting lets the test run again over a directory that an earlier run left behind;
    // without it the copy would throw.
    std::filesystem::copy_file(ShippedRoot() / "Scenes/SplashScene.scene.json",
                               root / "Scenes/SplashScene.scene.json",
                               std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the scene is loaded. The empty object list keeps the real title's components out of
    // this test.
    std::ofstream(root / "Scenes/TitleScene.scene.json") << R"({"name": "TitleScene", "objects": []})";
    Engine::Resources::SetRoot(root.string());

    ASSERT_TRUE(Engine::SceneManager::LoadScene("SplashScene"));
    Step();
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "SplashScene") << "two frames pass first";
    Step(3);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "TitleScene");
    std::filesystem::remove_all(root);
}

TEST_F(StartUpTest, TitleOnAWideScreenHasBarsAndItsButtonsAnswerWhereTheyAreDrawn) {
    // This screen is 3:4, or 0.75 wide for its height, while the game's 720 x 1280 is 0.5625. The
    // picture therefore fills 0.5625 / 0.75 = 0.75 of the width, leaving a bar of 0.125 (192
    // pixels) on each side.
    Engine::Screen::SetSize(1536, 2048);
    // With the agreement stored, the title opens without the terms popup, as checked below.
    Engine::PlayerPrefs::SetInt(Common::BasicConstants::PREF_KEY_AGREE_TERM, 1);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    Step();
    ASSERT_NE(Utils::ScreenFit::cam(), nullptr);
    EXPECT_NEAR(Utils::ScreenFit::cam()->rect().width, 0.75f, 1e-4f);
    EXPECT_NE(Utils::ScreenFit::backgroundCam(), nullptr);
    EXPECT_EQ(Interface().AgreeTermPopupObject(), nullptr);

    GameObject* root = GameObject::Find("UI Root");
    GameObject* button = GameObject::Find("UI Root/LoginUI/ButtonGroup/SignUpButton");
    ASSERT_NE(button, nullptr);
    // The tap point is worked out from the button's drawn position through the root, so the test
    // fails if drawing and hit testing place the button differently. It must lie between the bars,
    // from 192 to 1344 pixels.
    const Engine::Vector2 point =
        root->GetComponent<Widgets::UIRoot>()->WorldToScreen(button->transform().position());
    EXPECT_GT(point.x, 1536.0f * 0.125f);
    EXPECT_LT(point.x, 1536.0f * 0.875f);
    Widgets::UICamera::InjectTap(point);
    Step();
    EXPECT_NE(Interface().SignUpPopupObject(), nullptr);
    // The fitted cameras are held in static state, which would otherwise carry over into the next
    // test.
    Utils::ScreenFit::ResetState();
}

TEST_F(StartUpTest, SecondBackPressWithinTwoSecondsEndsTheGame) {
    GameObject::Create("TitleScene")->AddComponent<TitleScene>();
    Step();
    PressBack();
    EXPECT_NE(Interface().QuitModalessPopupObject(), nullptr) << "first press: the notice";
    Step(25);  // 2.5 s later the first press is forgotten
    // Hiding the notice first means that the one found after the next press can only come from
    // that press.
    Interface().HideQuitModalessPopup();
    PressBack();
    EXPECT_NE(Interface().QuitModalessPopupObject(), nullptr) << "the notice again";
    EXPECT_TRUE(Engine::Application::isRunning());
    // The release step of the last press, these 13 steps and the step of the next press make 15
    // steps, or 1.5 s, which is inside the two seconds.
    Step(13);  // 1.5 s after that press
    PressBack();
    EXPECT_FALSE(Engine::Application::isRunning());
}

TEST_F(StartUpTest, TouchesOnWidgetsNeverReachTheCatExceptOnTheSpinObject) {
    Engine::RegisterComponent<TouchRecorder>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Set back along z, so that a ray through the middle of the screen meets the capsule at the
    // origin.
    cameraObject->transform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, -10.0f));
    cameraObject->AddComponent<Engine::Camera>();
    GameObject* cat = GameObject::Create("MainObject");
    auto* recorder = cat->AddComponent<TouchRecorder>();
    // The collider sits on a child while the recorder is on the parent, so the touch has to be
    // passed up to the main object together with the collider that was hit.
    auto* body = GameObject::Create("Body", cat)->AddComponent<Engine::CapsuleCollider>();
    GameObject::Create("GameManager")->AddComponent<GameManager>();

    GameObject* widget = GameObject::Create("OkButton", _uiRoot);
    auto* rect = widget->AddComponent<Widgets::UIWidget>();
    rect->SetWidth(200);
    rect->SetHeight(200);
    rect->SetRaycastTarget(true);
    Step();

    const Engine::Vector3 centre(360.0f, 640.0f, 0.0f);
    GameManager::Instance()->RayCastProcess(centre);
    EXPECT_TRUE(recorder->touches.empty()) << "the button takes the touch";

    // Only the name changes; the widget still covers the same spot. The touch now getting through
    // shows that the exception goes by object name.
    widget->SetName("Spin_Object");
    GameManager::Instance()->RayCastProcess(centre);
    ASSERT_EQ(recorder->touches.size(), 1u);
    EXPECT_EQ(recorder->touches[0], body);

    GameManager::Instance()->RayCastProcess(Engine::Vector3(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(recorder->touches.size(), 1u) << "a touch beside the cat hits nothing";
}

}  // namespace
}  // namespace Pawmark::Scene
