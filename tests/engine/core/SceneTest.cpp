/*
 * These tests write scene files as JSON, load them through SceneManager and check which objects
 * exist before and after. Loading takes three routes: directly from the test, from a component
 * during a frame or while waking, and in the background with the world being stepped until the
 * operation is done. The direct route replaces the scene at once, while the other two take effect
 * when a frame runs. In each failure case the current scene must stay whole, and objects marked as
 * kept must survive a change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace SceneTestTypes {

class Bowl : public Engine::Component {
public:
    // The names given here are the keys used in a scene file's "fields". The object pointer is
    // written there as a path and turned into a pointer during loading.
    static void RegisterMembers(Engine::TypeInfo<Bowl>& t) {
        t.Field("food", &Bowl::food).Field("cat", &Bowl::cat);
    }
    int food = 0;
    Engine::GameObject* cat = nullptr;
};

// Loads a scene from inside a frame, the way a manager does.
class SceneSwitcher : public Engine::Component {
public:
    std::string target;

protected:
    // The target is cleared after the request, so one assignment leads to one load and not to a
    // new one in every frame.
    void Update() override {
        if (!target.empty()) {
            Engine::SceneManager::LoadScene(target);
            target.clear();
        }
    }
};

// Loads the next scene in the background and notes when the load has finished.
class Loader : public Engine::Component {
public:
    // The operation is held in a local, which lives in the coroutine's frame across the wait. The
    // tree is looked up right after resuming, so the new scene must already be in place at that
    // point.
    Engine::Routine LoadGarden() {
        auto op = Engine::SceneManager::LoadSceneAsync("Garden");
        co_await op;
        finishedInFrame = Engine::Time::frameCount();
        treeFound = Engine::GameObject::Find("/Tree") != nullptr;
    }
    // Minus one means not finished yet; the test loops on that, since frame numbers are not
    // negative.
    int64_t finishedInFrame = -1;
    bool treeFound = false;
};

// A splash screen that moves on to the next scene as soon as it wakes.
class Splash : public Engine::Component {
protected:
    void Awake() override { Engine::SceneManager::LoadScene("Garden"); }
};

}  // namespace SceneTestTypes

// Registration lets a scene file create a component by its type name, which is written without the
// namespace. SceneSwitcher and Loader are added in code by their C++ type and so are not listed.
ENGINE_REGISTER_COMPONENT(SceneTestTypes::Bowl)
ENGINE_REGISTER_COMPONENT(SceneTestTypes::Splash)

namespace {

using namespace SceneTestTypes;

class SceneTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The bowl refers to the cat by a path from the root, although the cat's object comes
        // later in the file, so references can be resolved only once the objects exist. The shelf
        // is inactive and carries a second Bowl, which separates searches with and without
        // inactive objects.
        WriteResource("Scenes/Kitchen.scene.json", R"({
          "name": "Kitchen",
          "objects": [
            {"name": "Bowl", "components": [{"type": "Bowl", "fields": {"food": 3, "cat": "Room/Cat"}}]},
            {"name": "Room", "children": [{"name": "Cat"}, {"name": "Shelf", "active": false,
               "components": [{"type": "Bowl"}]}]}
          ]
        })");
        WriteResource("Scenes/Garden.scene.json", R"({"name": "Garden", "objects": [{"name": "Tree"}]})");
        // This scene has no "name" entry, and a test below expects it to be called "Splash" like
        // its file.
        WriteResource(
            "Scenes/Splash.scene.json",
            R"({"objects": [{"name": "Logo", "components": [{"type": "Splash"}]}, {"name": "Video"}]})");
        // The text is valid JSON, but the object's name is a number, so the scene is rejected for
        // its content and not for its syntax.
        WriteResource("Scenes/Broken.scene.json", R"({"name": "Broken", "objects": [{"name": 1}]})");
    }

    // Steps frames until the operation is done; a worker thread reads the file meanwhile.
    int StepUntilDone(const Engine::AsyncOperation& op) {
        int frames = 0;
        // The time limit keeps a load that never finishes from hanging the test run. Callers must
        // check isDone afterwards, because the loop can also end on the limit.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!op.isDone() && std::chrono::steady_clock::now() < deadline) {
            Engine::World::Step(0.016f);
            ++frames;
            // The short sleep gives the reading thread time to work instead of burning through
            // frames.
            if (!op.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
};

TEST_F(SceneTest, LoadSceneBuildsObjectsFindableByNamePathAndType) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Kitchen");
    auto* bowl = Engine::GameObject::Find("/Bowl");
    ASSERT_NE(bowl, nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Bowl"), bowl);
    // A bare name is found at any depth, while a path with a leading slash has to start at a root
    // object.
    EXPECT_EQ(Engine::GameObject::Find("Cat"), Engine::GameObject::Find("/Room/Cat"));
    EXPECT_EQ(Engine::GameObject::Find("/Cat"), nullptr) << "an absolute path starts at a root";
    EXPECT_EQ(Engine::GameObject::Find("/Room/Shelf"), nullptr) << "inactive objects are not found";

    auto* component = Engine::SceneManager::FindObjectOfType<Bowl>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->gameObject(), bowl);
    EXPECT_EQ(component->food, 3);
    EXPECT_EQ(component->cat, Engine::GameObject::Find("/Room/Cat")) << "a scene reference starts at a root";
    // The default search skips the Bowl on the inactive shelf; passing true includes it, which
    // makes 2.
    EXPECT_EQ(Engine::SceneManager::FindObjectsOfType<Bowl>().size(), 1u);
    EXPECT_EQ(Engine::SceneManager::FindObjectsOfType<Bowl>(true).size(), 2u);
}

TEST_F(SceneTest, LoadSceneKeepsDontDestroyOnLoadObjectsAndDropsTheRest) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    auto* manager = Engine::GameObject::Create("Manager");
    Engine::GameObject::DontDestroyOnLoad(manager);
    // The child begins below a room that is about to be dropped. Keeping it has to detach it
    // first, or it would go down with its parent.
    auto* child = Engine::GameObject::Create("Child", Engine::GameObject::Find("/Room"));
    Engine::GameObject::DontDestroyOnLoad(child);  // moved to the root and kept
    // Ref notices when its object is destroyed and then tests as false. Plain pointers could not
    // be checked after the load, because they would dangle.
    Engine::Ref<Engine::GameObject> bowl(Engine::GameObject::Find("/Bowl"));
    Engine::Ref<Engine::GameObject> stray(Engine::GameObject::Create("Stray"));

    std::vector<std::string> loaded;
    // The handler is added after Kitchen was loaded, so the list holds Garden alone.
    Engine::SceneManager::sceneLoaded().Add([&](const Engine::Scene& s) { loaded.push_back(s.name()); });
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Garden"));

    EXPECT_FALSE(bowl);
    EXPECT_FALSE(stray);
    EXPECT_EQ(Engine::GameObject::Find("/Manager"), manager);
    EXPECT_EQ(Engine::GameObject::Find("/Child"), child);
    EXPECT_NE(Engine::GameObject::Find("/Tree"), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Garden");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Garden"}));
    // The two are the manager and the child. Objects of the loaded scene do not count.
    EXPECT_EQ(Engine::SceneManager::GetDontDestroyOnLoadObjects().size(), 2u);
}

TEST_F(SceneTest, MissingOrMalformedSceneLeavesTheCurrentOneAlone) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    // The three names stand for a file that does not exist, one with bad content and a path that
    // leaves the Scenes folder. The last would lead to an existing file and is still refused.
    for (const char* name : {"Nowhere", "Broken", "../Scenes/Kitchen"}) {
        // Cleared in each round so that a message left from the round before cannot satisfy the
        // check.
        errors.clear();
        EXPECT_FALSE(Engine::SceneManager::LoadScene(name)) << name;
        EXPECT_TRUE(LoggedErrorContaining(name)) << name;
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Kitchen");
        EXPECT_NE(Engine::GameObject::Find("/Bowl"), nullptr);
    }
}

TEST_F(SceneTest, LoadSceneFromAComponentHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    // The switcher sits on an object of the very scene it replaces, so its own Update must return
    // before the scene is torn down.
    auto* switcher = Engine::GameObject::Find("/Bowl")->AddComponent<SceneSwitcher>();
    switcher->target = "Garden";
    Engine::World::Step(0.1f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Garden");
    EXPECT_EQ(Engine::GameObject::Find("/Bowl"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("/Tree"), nullptr);
}

TEST_F(SceneTest, LoadSceneAsyncFinishesOnALaterFrame) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    int64_t frameAtCall = Engine::Time::frameCount();
    // The callback is attached after the call returns. It cannot miss the end, as the operation
    // completes during a later step.
    auto op = Engine::SceneManager::LoadSceneAsync("Garden");
    bool completedCallback = false;
    op->OnCompleted([&](Engine::AsyncOperation&) { completedCallback = true; });
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(Engine::GameObject::Find("/Bowl"), nullptr) << "nothing changes before a frame runs";

    int frames = StepUntilDone(*op);
    // Asserted and not merely expected: if the time limit was reached, the checks below would have
    // no meaning.
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 1);
    EXPECT_GT(Engine::Time::frameCount(), frameAtCall);
    EXPECT_TRUE(op->succeeded());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(completedCallback);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Garden");
    EXPECT_EQ(Engine::GameObject::Find("/Bowl"), nullptr);
}

TEST_F(SceneTest, LoadSceneAsyncOfABrokenSceneFailsAndKeepsTheCurrentOne) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    auto op = Engine::SceneManager::LoadSceneAsync("Broken");
    StepUntilDone(*op);
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Kitchen");
    EXPECT_TRUE(LoggedErrorContaining("Broken"));
}

TEST_F(SceneTest, ARoutineCanAwaitABackgroundLoad) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Kitchen"));
    auto* keeper = Engine::GameObject::Create("Loader");
    // Kitchen is dropped when Garden arrives, and the routine would stop with its owner. The
    // keeper has to survive the change for the code after co_await to run.
    Engine::GameObject::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    loader->StartCoroutine(loader->LoadGarden());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // There is no operation at hand here, so the loop watches the frame number that the routine
    // stores, with the same time limit as StepUntilDone.
    while (loader->finishedInFrame < 0 && std::chrono::steady_clock::now() < deadline) {
        Engine::World::Step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(loader->finishedInFrame, 1);
    EXPECT_TRUE(loader->treeFound);
}

TEST_F(SceneTest, ASceneThatLoadsTheNextOneWhileWakingIsBuiltWholeFirst) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Splash"));
    // The logo's Awake has already asked for Garden at this point, but the request waits. The
    // video object, listed after the logo, must still have been created.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Splash");
    EXPECT_NE(Engine::GameObject::Find("/Video"), nullptr);
    Engine::World::Step(0.1f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Garden");
    EXPECT_EQ(Engine::GameObject::Find("/Logo"), nullptr);
    EXPECT_NE(Engine::GameObject::Find("/Tree"), nullptr);
}

}  // namespace
