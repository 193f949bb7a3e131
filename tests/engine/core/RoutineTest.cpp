/*
 * These tests start coroutines on a component, step the world by fixed amounts of time and compare
 * a journal of what ran in which frame. Routines write to the journal through Note, which adds the
 * current frame number, and the component's LateUpdate adds a "late" entry that marks its place in
 * the frame. The expected lists therefore check both order and timing. The journal is global and
 * is cleared before each test in SetUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

std::vector<std::string> journal;

// An entry looks like "next@1": the step's name and the frame it ran in. Code that runs before the
// first step is noted as frame 0.
void Note(const std::string& what) {
    journal.push_back(what + "@" + std::to_string(Engine::Time::frameCount()));
}

// Something another library could hand out: finished when told.
struct FakeRequest {
    bool finished = false;
    // IsDone is what makes the struct awaitable: the routine is resumed once it returns true.
    bool IsDone() const { return finished; }
};

class Runner : public Engine::Component {
public:
    Engine::Routine WaitTwoSeconds() {
        Note("begin");
        co_await Engine::WaitForSeconds(2.0f);
        Note("after2s t=" + std::to_string(Engine::Time::time()));
    }
    // The waits switch between the two resume points of a frame, so one run shows where each of
    // them lies.
    Engine::Routine Frames() {
        Note("start");
        co_await Engine::NextFrame();
        Note("next");
        co_await Engine::WaitForEndOfFrame();
        Note("end");
        co_await Engine::NextFrame();
        Note("again");
    }
    // The routine keeps a reference to the flag across frames, so the caller's variable must
    // outlive it. The same holds for the request in AwaitRequest.
    Engine::Routine Until(bool& flag) {
        co_await Engine::WaitUntil([&flag] { return flag; });
        Note("flag");
    }
    Engine::Routine Child() {
        Note("child-in");
        co_await Engine::NextFrame();
        Note("child-out");
    }
    Engine::Routine Parent() {
        Note("parent-in");
        co_await Child();
        Note("parent-out");
    }
    Engine::Routine AwaitRequest(FakeRequest& request) {
        co_await request;
        Note("reply");
    }
    // This loop has no exit of its own and ends just by being stopped from outside, which is what
    // the stop tests need.
    Engine::Routine Forever() {
        for (;;) {
            co_await Engine::NextFrame();
            Note("tick");
        }
    }

protected:
    void LateUpdate() override { journal.push_back("late@" + std::to_string(Engine::Time::frameCount())); }
};

class RoutineTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        // The fixture's own setup has to come first, since creating the runner needs a ready
        // world.
        EngineFixture::SetUp();
        journal.clear();
        runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
    }
    // Leaves out entries that begin with the prefix. Searching with rfind from position 0 can
    // match at the very start only, so a prefix found later in an entry does not remove it.
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.rfind(prefix, 0) != 0) out.push_back(j);
        return out;
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitForSecondsResumesExactlyWhenSteppedTimePassesTheWait) {
    runner->StartCoroutine(runner->WaitTwoSeconds());
    // 19 steps of 0.1 give 1.9 seconds, short of the wait. The 20th step reaches 2.0, and the
    // routine resumes in that same frame.
    for (int i = 0; i < 19; ++i) Engine::World::Step(0.1f);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"begin@0"})) << "1.9 s have passed";
    Engine::World::Step(0.1f);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"begin@0", "after2s t=2.000000@20"}));
}

TEST_F(RoutineTest, WaitForSecondsFollowsTimeScale) {
    Engine::Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->WaitTwoSeconds());
    // At half speed a step of 0.1 adds 0.05 of game time: 39 steps make 1.95 seconds, and the 40th
    // reaches 2.0.
    Engine::World::StepFrames(39, 0.1f);
    EXPECT_EQ(Without("late").size(), 1u);
    Engine::World::Step(0.1f);
    EXPECT_EQ(Without("late").back(), "after2s t=2.000000@40");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPlacesInTheFrame) {
    // The first part runs at once inside StartCoroutine, so "start" carries frame 0. In frame 1
    // the routine resumes twice, before and after "late". The NextFrame awaited at the end of
    // frame 1 then resumes in frame 2.
    runner->StartCoroutine(runner->Frames());
    Engine::World::StepFrames(3, 0.1f);
    // Routines run after Update and before LateUpdate; end-of-frame ones after LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"start@0", "next@1", "late@1", "end@1", "again@2", "late@2",
                                                 "late@3"}));
}

TEST_F(RoutineTest, WaitUntilAndAnyAwaitableWithIsDone) {
    bool flag = false;
    FakeRequest request;
    runner->StartCoroutine(runner->Until(flag));
    runner->StartCoroutine(runner->AwaitRequest(request));
    Engine::World::StepFrames(3, 0.1f);
    EXPECT_TRUE(Without("late").empty());
    // Three frames have passed, so the flag is first seen as true in frame 4. The request is
    // finished one step later and is noted in frame 5.
    flag = true;
    Engine::World::Step(0.1f);
    request.finished = true;
    Engine::World::Step(0.1f);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"flag@4", "reply@5"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEndFirst) {
    auto handle = runner->StartCoroutine(runner->Parent());
    EXPECT_FALSE(handle.IsDone());
    Engine::World::Step(0.1f);
    // The child starts within the parent's first run, without a frame between them. When the child
    // ends in frame 1, the parent goes on in the same frame.
    EXPECT_EQ(Without("late"),
              (std::vector<std::string>{"parent-in@0", "child-in@0", "child-out@1", "parent-out@1"}));
    EXPECT_TRUE(handle.IsDone());
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponent) {
    auto ticking = runner->StartCoroutine(runner->Forever());
    Engine::World::StepFrames(2, 0.1f);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"tick@1", "tick@2"}));

    runner->gameObject()->SetActive(false);
    EXPECT_TRUE(ticking.IsDone()) << "deactivating the object stops its routines";
    Engine::World::StepFrames(2, 0.1f);
    runner->gameObject()->SetActive(true);
    // Activating the object again does not revive the routine: the count stays at the two ticks
    // from before.
    Engine::World::Step(0.1f);
    EXPECT_EQ(Without("late").size(), 2u);

    auto again = runner->StartCoroutine(runner->Forever());
    // The new routine waits for a frame before its first tick, so destroying the object now must
    // leave the journal as it is.
    Engine::GameObject::Destroy(runner->gameObject());
    Engine::World::Step(0.1f);
    EXPECT_TRUE(again.IsDone());
    Engine::World::StepFrames(2, 0.1f);
    EXPECT_EQ(Without("late").size(), 2u) << "no tick once destroy was called";
}

TEST_F(RoutineTest, StopCoroutineAndStartOnInactiveObject) {
    auto handle = runner->StartCoroutine(runner->Forever());
    Engine::World::Step(0.1f);
    runner->StopCoroutine(handle);
    Engine::World::StepFrames(3, 0.1f);
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"tick@1"}));

    runner->gameObject()->SetActive(false);
    // A routine refused on an inactive object still gives back a handle, which is done from the
    // start, and the reason is logged.
    auto refused = runner->StartCoroutine(runner->Forever());
    EXPECT_TRUE(refused.IsDone());
    EXPECT_TRUE(LoggedErrorContaining("inactive"));
}

TEST_F(RoutineTest, ARoutineWithoutOwnerRunsUntilItEnds) {
    // Started without an owner, the routine is not tied to the runner's life. This works because
    // Frames uses no member of the runner; a version that did would touch a destroyed object after
    // the line below.
    auto handle = Engine::StartRoutine(runner->Frames());
    Engine::GameObject::Destroy(runner->gameObject());
    Engine::World::StepFrames(3, 0.1f);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(Without("late"), (std::vector<std::string>{"start@0", "next@1", "end@1", "again@2"}));
}

}  // namespace
