/*
 * Checks what the title and main scenes contain after loading and how they behave over the next
 * frames. SceneComponents has to be registered first, so that LoadScene can create the game's own
 * components. The tests then look up managers and processors through their instances and watch
 * what passes between them: the block hash, the heartbeat request, the stored preferences, the
 * back key and the choice of the main cat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/TypeInfo.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/scene/GameManager.h"
#include "game/scene/SceneComponents.h"
#include "game/scene/TitleManager.h"
#include "tests/game/transport/TransportTestWorld.h"

namespace Pawmark::Scene {
namespace {

// Stands in for the main cat's controller: records the cats it is asked to load.
class CatLoadRecorder : public Engine::Component {
public:
    void LoadResource(int serial) { loaded.push_back(serial); }
    static void RegisterMembers(Engine::TypeInfo<CatLoadRecorder>& info) {
        info.Method("LoadResource", &CatLoadRecorder::LoadResource);
    }
    std::vector<int> loaded;
};

class SceneTest : public Testing::TransportTestWorld {
protected:
    void SetUp() override {
        // The base world comes first, since the registration adds to what it has set up.
        TransportTestWorld::SetUp();
        SceneComponents::Register();
    }
    void TearDown() override {
        // A test that stops in the middle of a key press would otherwise leave the key held down
        // for the next one.
        Engine::Input::SetKey(Engine::KeyCode::Escape, false);
        TransportTestWorld::TearDown();
        // The back-key test ends with the game stopped, and that flag is global.
        Engine::Application::SetRunning(true);
    }

    static void PressBack() {
        // The key is down for one frame and up for the next, so a following call counts as a new
        // press.
        Engine::Input::SetKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::SetKey(Engine::KeyCode::Escape, false);
        Step();
    }
};

TEST_F(SceneTest, TitleSceneHoldsItsManagerAndProcessorsAndEmptiesTheBlockHash) {
    // A leftover hash from an earlier session, which loading the title scene has to clear in both
    // the manager and the heartbeat processor.
    Network().SetBlockHash("old-hash");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    ASSERT_NE(TitleManager::Instance(), nullptr);
    ASSERT_NE(Processor::LoginProcessor::Instance(), nullptr);
    ASSERT_NE(Processor::HeartBeatProcessor::Instance(), nullptr);
    EXPECT_EQ(Network().BlockHash(), "");
    EXPECT_EQ(Processor::HeartBeatProcessor::Instance()->BlockHash(), "");
    // A step is 0.1 s here, so this waits three seconds, well past the time at which the main
    // scene sends a heartbeat.
    Step(30);
    EXPECT_TRUE(Waiting().empty()) << "no heartbeat until a sign-up or login reply brings a hash";
    EXPECT_NE(Engine::GameObject::Find("UI Root"), nullptr);
}

TEST_F(SceneTest, TitleSceneWritesOnlyMissingPreferenceDefaults) {
    Engine::PlayerPrefs::SetInt("bgm_sound", 0);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    // The fallback of -1 tells a missing entry apart from a stored 0.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("bgm_sound", -1), 0) << "the player's choice stays";
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("effect_sound", -1), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("push", -1), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("tutorial", -1), 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("agree_term", -1), 0);
}

// Adds the scene's name as a parameter, so the same back-key rule is run against both scenes.
class SceneBackKeyTest : public SceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneBackKeyTest, SecondBackKeyWithinTwoSecondsEndsTheGame) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene(GetParam()));
    Step();
    PressBack();
    EXPECT_NE(Interface().QuitModalessPopupObject(), nullptr);
    EXPECT_TRUE(Engine::Application::isRunning());

    Step(25);  // 2.5 s later the first press has expired
    PressBack();
    // The late press does not end the game but starts a new two-second wait, which the next press
    // falls into.
    EXPECT_TRUE(Engine::Application::isRunning()) << "the notice again instead";

    // The 1.3 s waited here, the frame that released the key and the frame of the next press add
    // up to 1.5 s, inside the two-second limit.
    Step(13);  // 1.5 s later
    PressBack();
    EXPECT_FALSE(Engine::Application::isRunning());
}

INSTANTIATE_TEST_SUITE_P(TitleAndMain, SceneBackKeyTest, ::testing::Values("TitleScene", "MainScene"));

TEST_F(SceneTest, MainSceneHoldsItsManagerAndProcessorsAndTakesTheBlockHash) {
    Network().SetBlockHash("h-main");
    ASSERT_TRUE(Engine::SceneManager::LoadScene("MainScene"));
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(Processor::HeartBeatProcessor::Instance(), nullptr);
    EXPECT_EQ(Processor::HeartBeatProcessor::Instance()->BlockHash(), "h-main");
    ASSERT_NE(GameManager::Instance()->CatController(), nullptr) << "the main cat's object is found by name";
    EXPECT_EQ(GameManager::Instance()->CatController()->name(), "MainObject");
    // Eleven frames make 1.1 s, enough for the first heartbeat once a hash is known.
    Step(11);
    EXPECT_TRUE(WaitingFor("/heart_beat"));
}

TEST_F(SceneTest, GameManagerLoadsTheFirstCatNotOnTheBreedingMarket) {
    Player().SetOwnedCat(3, 1, "", 1);
    Player().SetOwnedCat(5, 1, "", 1);
    // Cat 3 comes first but is on the market, so the choice has to pass over it and fall on cat 5.
    Player().SetOwnedCatCrossBreedState(3, true, 10);
    auto* cat = Engine::GameObject::Create("MainObject")->AddComponent<CatLoadRecorder>();
    auto* manager = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The controller is found as soon as the manager is added; the cat itself is loaded in the
    // first frame.
    EXPECT_EQ(manager->CatController(), cat->gameObject());
    Step();
    EXPECT_EQ(cat->loaded, std::vector<int>{5});

    // With every cat on the market there is no main cat.
    Player().SetOwnedCatCrossBreedState(5, true, 10);
    manager->LoadFirstAvailableCat();
    // The list still holds the one earlier load, so the second call loaded nothing.
    EXPECT_EQ(cat->loaded, std::vector<int>{5});
}

}  // namespace
}  // namespace Pawmark::Scene
