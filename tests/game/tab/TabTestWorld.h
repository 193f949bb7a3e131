/*
 * Builds the main scene's tab interface in memory and lets a test act on it like a player. SetUp
 * points the engine's process-wide services at test doubles and fills in a player; a test then
 * adds cats, calls BuildScene and works the result with Tap, Drag and Step. Input is injected into
 * the widget camera and takes effect when frames are stepped, while requests end up in the fake
 * web backend, where SentPaths reads them and AnswerWithEmptyList answers them. Cats that the game
 * manager should load at its start have to be added before BuildScene.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/NullPlatform.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/DateTime.h"
#include "game/interface/tab/MainTabControlUI.h"
#include "game/interface/tab/MyCatDragWindowPopup.h"
#include "game/interface/tab/TabRegistration.h"
#include "game/processor/CareCatProcessor.h"
#include "game/processor/CrossBreedProcessor.h"
#include "game/processor/MailProcessor.h"
#include "game/processor/PetShopProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/scene/GameManager.h"
#include "game/sound/SoundManager.h"
#include "tests/game/transport/TestWorldSupport.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIRoot.h"
#include "widgets/UITools.h"
#include "widgets/WidgetsRegistration.h"

namespace Pawmark::Interface::Testing {

// Stands in for the main cat: records which cats the game manager loads.
class CatLoadRecorder : public Engine::Component {
public:
    // Serials in call order, with repeated loads kept, so a test can tell one load from two.
    std::vector<int> loaded;
    void LoadResource(int serial) { loaded.push_back(serial); }
    static void RegisterMembers(Engine::TypeInfo<CatLoadRecorder>& info) {
        // The method is registered under its name so that it can be called by that string, without
        // the caller knowing this type.
        info.Method("LoadResource", &CatLoadRecorder::LoadResource);
    }
};

// The main scene's interface without its 3D room: the shipped tab template under a widget root on a
// 720 x 1280 screen (one pixel per design unit), the game manager, the four list processors, a player
// with a few cats, a test clock, recorded web requests and clipboard.
class TabTestWorld : public ::testing::Test {
protected:
    // Frame length in seconds: Step(30) covers one second of frame time.
    static constexpr float kFrame = 1.0f / 30.0f;
    // Serves both as the player's name and as the user id given to each cat in AddCat, so the two
    // agree.
    static constexpr const char* kUserId = "nabi01";

    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        _dir = Pawmark::Testing::FreshTestFolder("pawmark_tabs_");
        Engine::World::Reset();
        // Static manager state outlives a world reset, so it is dropped separately, before
        // Instance() is asked for a manager below.
        ResetManagers();
        Widgets::UICamera::Reset();
        // Managers such as NetworkManager give no instance while the game is not running, so this
        // comes before the first Instance() call.
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Resources::SetRoot(Pawmark::Testing::ShippedResourceRoot().string());
        // The path is set before DeleteAll, so that the deletion works on this test's own
        // preferences.
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        Engine::PlayerPrefs::DeleteAll();
        Common::NetworkConstants::ResetSettings();
        _platform = std::make_shared<Engine::NullPlatform>();
        Engine::Application::SetPlatform(_platform);
        Engine::Screen::SetSize(720, 1280);
        // A fixed start moment makes results that depend on the time the same in each run;
        // AdvanceSeconds moves it on.
        _clock =
            std::make_shared<Engine::TestClock>(Helper::DateTime::FromParts(2026, 3, 14, 9, 30, 0)->Ticks());
        Engine::Clock::SetCurrent(_clock);
        // The fixture keeps its own reference to the backend, through which it later reads the
        // requests and answers them.
        _web = std::make_shared<Engine::FakeWebBackend>();
        Engine::WebRequest::SetBackend(_web);
        Engine::WebRequestPump::Install();
        // Component types have to be registered before BuildScene creates objects from the tab
        // template, which names its components.
        Widgets::WidgetsRegistration::RegisterAll();
        TabRegistration::RegisterAll();
        Engine::RegisterComponent<CatLoadRecorder>();

        player = GameData::PlayerManager::Instance();
        // A failed ASSERT in SetUp makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_NE(player, nullptr);
        player->SetPlayerName(kUserId);
        player->SetPlayerGem(1234567);
        std::string privateKey, publicKey, signature;
        // The three strings are filled in by the call. An empty private key is taken as the sign
        // that key generation failed.
        Utils::PawmarkCrypto::CryptoGenerateKey("tabs", privateKey, publicKey, signature);
        ASSERT_FALSE(privateKey.empty()) << "the signing library could not be loaded";
        player->SetPrivateKey(privateKey);
        Resource::ResourceManager* content = Resource::ResourceManager::Instance();
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(content->LoadResource());
    }

    // The world goes first, so its components are destroyed while the web backend, platform and
    // clock are still in place. The folder goes last because the preferences file lies in it.
    void TearDown() override {
        Engine::World::Reset();
        ResetManagers();
        Widgets::UICamera::Reset();
        Engine::WebRequestPump::Uninstall();
        Engine::WebRequest::SetBackend(nullptr);
        Engine::Application::SetPlatform(nullptr);
        Engine::Clock::SetCurrent(nullptr);
        Engine::Application::ClearSystemLanguageOverride();
        std::filesystem::remove_all(_dir);
    }

    static void ResetManagers() {
        Pawmark::Testing::ForgetCoreManagers();
        Sound::SoundManager::ResetInstanceState();
    }

    // Cats of the player: serial, generation, grade; acquisition order is the serial.
    GameData::OwnedCat* AddCat(int32_t serial, int32_t gen, int32_t grade) {
        player->SetOwnedCat(serial, gen, kUserId, 1);
        // The record is fetched again by its serial to fill in the fields that SetOwnedCat takes
        // no argument for. The caller gets the same record and may change it further.
        GameData::OwnedCat* cat = player->GetOwnedCatWithSerial(serial);
        cat->_grade = grade;
        cat->_acquireCount = serial;
        cat->_lastFeedTime = Helper::DateTime::Now();
        cat->_satiety = 24;
        return cat;
    }

    // Builds the scene's interface and lets the game manager start it.
    void BuildScene() {
        // A failed ASSERT in here leaves BuildScene but not the test that called it, so the test
        // goes on with the remaining pointers still null.
        Engine::GameObject* uiRoot = Engine::GameObject::Create("UI Root");
        uiRoot->AddComponent<Widgets::UIRoot>();
        // The game manager looks the main cat up by the name "MainObject", so the object must
        // exist under that name before the manager is added.
        mainCat = Engine::GameObject::Create("MainObject")->AddComponent<CatLoadRecorder>();
        Engine::GameObject* tabObject =
            Widgets::UITools::AddChild(uiRoot, "Prefabs/Interface/Main/MainTabControlUI");
        ASSERT_NE(tabObject, nullptr);
        tabs = tabObject->GetComponent<MainTabControlUI>();
        ASSERT_NE(tabs, nullptr);
        // The first line creates the shared object and the next three find it by name, so all four
        // processors sit on one object.
        Engine::GameObject::Create("Processors")->AddComponent<Processor::MailProcessor>();
        Engine::GameObject::Find("Processors")->AddComponent<Processor::CrossBreedProcessor>();
        Engine::GameObject::Find("Processors")->AddComponent<Processor::PetShopProcessor>();
        Engine::GameObject::Find("Processors")->AddComponent<Processor::CareCatProcessor>();
        // Added last, so that the interface, the main cat and the processors are present when the
        // manager starts in the frames below.
        Engine::GameObject::Create("GameManager")->AddComponent<Scene::GameManager>();
        Step(2);
        drawer = Engine::GameObject::Find("WindowPanel")->GetComponent<MyCatDragWindowPopup>();
        ASSERT_NE(drawer, nullptr);
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    // The path is relative to the tab template's root. A missing root or child records a test
    // failure with the path and returns null, so the test continues and callers have to allow for
    // null.
    static Engine::GameObject* Object(const std::string& path) {
        Engine::GameObject* root = Engine::GameObject::Find("/UI Root/MainTabControlUI");
        Engine::GameObject* found = root ? root->FindChild(path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Null can mean two things: the object is missing, which Object has already reported, or it
    // lacks the component, which is not reported here.
    template <class T>
    static T* Get(const std::string& path) {
        Engine::GameObject* object = Object(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The placeholder turns a missing label into a readable mismatch in the caller's comparison
    // instead of a null access.
    static std::string Text(const std::string& path) {
        auto* label = Get<Widgets::UILabel>(path);
        return label ? label->text() : "<no label>";
    }

    // The screen point (pixels from the bottom left) of an object's centre.
    static Engine::Vector2 ScreenPoint(Engine::GameObject* object) {
        Widgets::UIRoot* root = Widgets::UIRoot::FindFor(object);
        return root->WorldToScreen(object->transform().position());
    }
    // The frame after the injection lets the widgets handle the tap before the caller checks its
    // effect. The path must name an existing object, since its position is read.
    static void Tap(const std::string& path) {
        Widgets::UICamera::InjectTap(ScreenPoint(Object(path)));
        Step();
    }
    // A touch dragged from an object's centre by (dx, dy) pixels in steps, then let go.
    static void Drag(const std::string& path, float dx, float dy, int steps = 8) {
        const Engine::Vector2 start = ScreenPoint(Object(path));
        Widgets::UICamera::InjectPress(start);
        Step();
        // Each move gets its own frame, so widgets see a gradual drag and not one jump. With dx =
        // 80 and 8 steps the offsets are 10, 20 and so on up to 80.
        for (int i = 1; i <= steps; ++i) {
            Widgets::UICamera::InjectMove(
                Engine::Vector2(start.x + dx * i / steps, start.y + dy * i / steps));
            Step();
        }
        // The finger lifts exactly where the last move ended, so the release adds no movement of
        // its own.
        Widgets::UICamera::InjectRelease(Engine::Vector2(start.x + dx, start.y + dy));
        Step();
    }

    // Paths of the requests sent so far, without the server address.
    std::vector<std::string> SentPaths() const {
        std::vector<std::string> paths;
        const std::string base = Common::NetworkConstants::BaseUrl();
        for (const auto& request : _web->Started()) {
            const std::string& url = request->url();
            paths.push_back(url.rfind(base, 0) == 0 ? url.substr(base.size()) : url);
        }
        return paths;
    }

    // Answers the last request as the server does when the market or mailbox is empty, so that its
    // spinner (which holds every touch) goes away.
    void AnswerWithEmptyList() {
        ASSERT_FALSE(_web->Started().empty());
        const std::shared_ptr<Engine::WebRequest> request = _web->Started().back();
        // SentPaths walks the same list in the same order, so its last path belongs to the request
        // taken above. That path picks the body: the mailbox gets two empty message lists, any
        // other request an empty cat list.
        const std::string path = SentPaths().back();
        const std::string body =
            path == "/get_message_info"
                ? R"({"result":{"message_info":{"receive_message_list":[],"send_message_list":[]}}})"
                : R"({"result":{"cat_info":{"cat_list":[]}}})";
        // The STATUS header is needed because a reply whose headers lack it is treated as a
        // time-out. The reply is delivered in a stepped frame, and the spinner object may need one
        // more to go.
        ASSERT_TRUE(_web->Respond(request, 200, body, {{"STATUS", Engine::FakeWebBackend::StatusLine(200)}}));
        Step(2);
        ASSERT_FALSE(Pawmark::Testing::ShownErrorCode().has_value()) << path;
    }

    std::string Clipboard() const { return _platform->GetClipboard(); }
    // Moves the clock without running a frame; call Step afterwards to let components notice.
    void AdvanceSeconds(double seconds) { _clock->AdvanceSeconds(seconds); }

    // These point at objects owned elsewhere and are not to be deleted by a test. The player is
    // set in SetUp, the other three in BuildScene, and none may be used after TearDown.
    GameData::PlayerManager* player = nullptr;
    MainTabControlUI* tabs = nullptr;
    MyCatDragWindowPopup* drawer = nullptr;
    CatLoadRecorder* mainCat = nullptr;

private:
    std::filesystem::path _dir;
    std::shared_ptr<Engine::NullPlatform> _platform;
    std::shared_ptr<Engine::TestClock> _clock;
    std::shared_ptr<Engine::FakeWebBackend> _web;
};

}  // namespace Pawmark::Interface::Testing
