/*
 * Pins down the order in which the world calls components and the moment destroyed objects
 * disappear. Recorder components write their callbacks into a shared journal, and tests build
 * objects, call World::Step and compare the journal with an exact list. Destruction has two
 * stages: Destroy marks the object at once, while OnDisable, OnDestroy and the clearing of Refs
 * wait for the end of the frame. Further tests cover parenting, a component that throws and the
 * real-time loop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

// Shared by all Recorders in the process, so entries from different objects appear in true call
// order. Many tests clear it midway to look at one phase only.
std::vector<std::string> journal;

// Writes every lifecycle call into the journal, prefixed with its object's name.
class Recorder : public Engine::Component {
protected:
    void Note(const char* what) { journal.push_back(name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Destroys its own object during Update and notes whether a Ref to it still reads during that frame.
bool refValidRightAfterDestroy = false;
bool refValidInLateUpdate = false;
class SelfDestroyer : public Engine::Component {
protected:
    void Update() override {
        Engine::GameObject::Destroy(gameObject());
        // The Ref is made after Destroy on purpose: even one taken from an object already marked
        // must read as valid until the frame ends.
        self = gameObject();
        refValidRightAfterDestroy = static_cast<bool>(self);
    }
    void LateUpdate() override { refValidInLateUpdate = static_cast<bool>(self); }
    Engine::Ref<Engine::GameObject> self;
};

class LifecycleTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base SetUp, so anything written while the world resets is dropped too.
        journal.clear();
    }
};

TEST_F(LifecycleTest, OrderAcrossCreationFirstFrameAndDestruction) {
    auto* object = Engine::GameObject::Create("A");
    // Awake and OnEnable run inside AddComponent, before any Step. Start waits for the first frame
    // and runs once, just ahead of the first Update.
    object->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));

    Engine::World::Step(0.1f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));

    journal.clear();
    Engine::World::Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Update", "A.LateUpdate"}));

    journal.clear();
    Engine::GameObject::Destroy(object);
    EXPECT_TRUE(journal.empty()) << "destroy is deferred to the end of the frame";
    Engine::World::Step(0.1f);
    // A destroyed object does no more updates in its last frame; then OnDisable and OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* parent = Engine::GameObject::Create("P");
    auto* child = Engine::GameObject::Create("C", parent);
    parent->SetActive(false);
    // The object's own flag is still on, but its inactive parent holds back even Awake.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    Engine::World::Step(0.1f);
    EXPECT_TRUE(journal.empty()) << "no Start or Update while inactive";

    parent->SetActive(true);
    // Activation runs the missed Awake and then OnEnable before SetActive returns; no Step is
    // needed.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    Engine::World::Step(0.1f);
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "C.OnDisable");
    // The child's own flag never changed; only the state combined with its parent's is off.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButStillAwakes) {
    auto* object = Engine::GameObject::Create("A");
    auto* r = object->AddComponent<Recorder>();
    // Awake and OnEnable have already run by now. Start has not, and it stays pending until the
    // first frame in which the component is enabled.
    r->SetEnabled(false);
    journal.clear();
    Engine::World::Step(0.1f);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    Engine::World::Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheFrameEnds) {
    refValidRightAfterDestroy = false;
    auto* object = Engine::GameObject::Create("Doomed");
    Engine::Ref<SelfDestroyer> componentRef(object->AddComponent<SelfDestroyer>());
    Engine::Ref<Engine::GameObject> objectRef(object);

    // The object destroys itself in Update during this Step, so both Refs were valid when the
    // frame began and are null once it ends.
    Engine::World::Step(0.1f);
    EXPECT_TRUE(refValidRightAfterDestroy) << "the Ref reads the object for the rest of the frame";
    EXPECT_FALSE(refValidInLateUpdate) << "a destroyed object gets no LateUpdate";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, RefStaysValidWithinTheFrameOfDestroy) {
    auto* object = Engine::GameObject::Create("Doomed");
    auto* destroyer = object->AddComponent<SelfDestroyer>();
    // Read the flag in a LateUpdate-free way: the component recorded it during Update.
    Engine::Ref<Engine::GameObject> ref(object);
    Engine::GameObject::Destroy(object);
    EXPECT_TRUE(ref) << "still there before the frame ends";
    // The mark is set at once on the object and on its components, although the Ref still reads as
    // valid. Code that must tell a doomed object from a live one has to ask IsDestroyed.
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_TRUE(destroyer->IsDestroyed());
    Engine::World::Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto* object = Engine::GameObject::Create("A");
    auto* r = object->AddComponent<Recorder>();
    Engine::Ref<Recorder> ref(r);
    Engine::World::Step(0.1f);
    journal.clear();
    // Only the component goes. It is hidden from GetComponent straight away, yet still gets its
    // last two callbacks at the end of the frame.
    Engine::GameObject::Destroy(r);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr)
        << "a component being destroyed is not found any more";
    Engine::World::Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Engine::GameObject::Find("A"), object);
}

TEST_F(LifecycleTest, DestroyTakesTheChildrenAlong) {
    auto* parent = Engine::GameObject::Create("P");
    auto* child = Engine::GameObject::Create("C", parent);
    child->AddComponent<Recorder>();
    Engine::Ref<Engine::GameObject> childRef(child);
    journal.clear();
    Engine::GameObject::Destroy(parent);
    Engine::GameObject::Destroy(child);  // destroyed twice over: must not be freed twice
    Engine::World::Step(0.1f);
    EXPECT_FALSE(childRef);
    // The child is reached through its parent and by its own Destroy, yet each callback appears
    // just once.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(Engine::GameObject::Find("P"), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Engine::Component {
    protected:
        void Update() override {
            // Without this guard the second Step would create another Late object and add its
            // calls to the journal.
            if (!spawned) {
                spawned = true;
                Engine::GameObject::Create("Late")->AddComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    Engine::GameObject::Create("S")->AddComponent<Spawner>();
    Engine::World::Step(0.1f);
    // The new component wakes immediately but gets no Start, Update or even LateUpdate in the
    // frame that created it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
    Engine::World::Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update",
                                                 "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, SetParentRefusesCyclesAndTracksActivity) {
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B", a);
    // B is already a child of A, so this would close a loop. The call is refused with a logged
    // error and A stays a root.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("under itself"));

    auto* hidden = Engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* mover = Engine::GameObject::Create("Mover");
    mover->AddComponent<Recorder>();
    journal.clear();
    // Moving under an inactive parent disables the component at once, without any SetActive call
    // on the mover itself.
    mover->SetParent(hidden);
    EXPECT_EQ(journal, (std::vector<std::string>{"Mover.OnDisable"}));
    EXPECT_EQ(mover->path(), "/Hidden/Mover");
}

TEST_F(LifecycleTest, WorldPositionStaysWhenAsked) {
    auto* parent = Engine::GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = Engine::GameObject::Create("C");
    child->transform().SetLocalPosition({1, 2, 3});
    // With true, the local position is recomputed to keep the world one: for x, (1 - 10) / 2 =
    // -4.5, which the parent maps back to 10 + 2 * -4.5 = 1.
    child->SetParent(parent, true);
    Engine::Vector3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    auto* other = Engine::GameObject::Create("O");
    other->transform().SetLocalPosition({1, 0, 0});
    // Without the flag the local x of 1 stays, so the world x becomes 10 + 2 * 1 = 12.
    other->SetParent(parent);
    EXPECT_NEAR(other->transform().position().x, 12, 1e-5) << "local values kept by default";
}

}  // namespace

namespace {

int healthyUpdates = 0;

class Faulty : public Engine::Component {
protected:
    void Update() override { throw std::runtime_error("bad reply"); }
};
class Healthy : public Engine::Component {
protected:
    void Update() override { ++healthyUpdates; }
};

TEST_F(LifecycleTest, AFailingComponentIsLoggedAndTheFrameGoesOn) {
    healthyUpdates = 0;
    Engine::GameObject::Create("Bad")->AddComponent<Faulty>();
    Engine::GameObject::Create("Good")->AddComponent<Healthy>();
    // Faulty throws in both frames, so a count of 2 shows that neither throw cut a frame short.
    // The log must give the exception text and the component's type, and the in-frame flag must be
    // cleared despite the throws.
    Engine::World::StepFrames(2, 0.1f);
    EXPECT_EQ(healthyUpdates, 2);
    EXPECT_TRUE(LoggedErrorContaining("bad reply"));
    EXPECT_TRUE(LoggedErrorContaining("Faulty"));
    EXPECT_FALSE(Engine::World::InFrame());
}

}  // namespace

namespace {

class Quitter : public Engine::Component {
public:
    int updates = 0;

protected:
    void Update() override {
        // Matches on the third update only, so later frames do not quit again.
        if (++updates == 3) Engine::Application::Quit();
    }
};

TEST_F(LifecycleTest, TheRealTimeLoopRunsUntilQuit) {
    auto* quitter = Engine::GameObject::Create("Q")->AddComponent<Quitter>();
    // The limit of 1000 frames is a backstop that ends the test even if Quit does not stop the
    // loop.
    Engine::World::Run(0, 1000);
    EXPECT_EQ(quitter->updates, 3);
    EXPECT_EQ(Engine::Time::frameCount(), 3);
    EXPECT_FALSE(Engine::Application::isRunning());
    Engine::Application::SetRunning(true);

    // The quitter is still alive and goes on to updates 4 and 5, past its trigger, so only the
    // limit of 2 frames ends this run. The frame count carries on from 3 to 5.
    Engine::World::Run(1000, 2);
    EXPECT_EQ(Engine::Time::frameCount(), 5) << "a frame limit stops it too";
    EXPECT_LE(Engine::Time::deltaTime(), Engine::World::kMaxDeltaSeconds);
}

}  // namespace
