/*
 * Drives an Animator through a small JSON state machine and checks which state it is in, how far
 * along it is and what pose it leaves on the Body object. Most tests build a rig with MakeRig, set
 * parameters or call Play, then advance time by hand with Evaluate(seconds). Setting a parameter
 * does not change the state by itself; the next Evaluate does, so the order set, evaluate, check
 * matters. Idle moves Body along x, Walk along y, and Jump scales it, so the pose tells which clip
 * was applied and with what weight. Two later tests let World::Step do the evaluating, to cover
 * the place in the frame and loading from a template.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/engine/animation/AnimationTestFixture.h"

namespace {

using Engine::Animator;
using Engine::Vector3;
using AnimatorTest = AnimationTest::AnimationFixture;

// Walk leaves by itself at 0.5, which is 1 s into its 2 s clip at Pace 1, so a test that wants to
// stay in Walk has to keep below that point. Touch and Mood are two separate transitions: either
// one alone takes Idle to Walk. Sleep has no transitions of its own.
constexpr const char* kCatController = R"({
  "parameters": [
    {"name": "Touch", "type": "trigger"},
    {"name": "Mood", "type": "int"},
    {"name": "Sleeping", "type": "bool"},
    {"name": "Pace", "type": "float", "default": 1}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Touch", "mode": "if"}]},
      {"to": "Walk", "conditions": [{"parameter": "Mood", "mode": "equals", "threshold": 2}]}
    ]},
    {"name": "Walk", "clip": "Walk", "speedParameter": "Pace", "transitions": [
      {"to": "Jump", "hasExitTime": true, "exitTime": 0.5}
    ]},
    {"name": "Jump", "clip": "Jump", "transitions": [
      {"to": "Idle", "hasExitTime": true, "exitTime": 1.0}
    ]},
    {"name": "Sleep"}
  ],
  "anyStateTransitions": [
    {"to": "Sleep", "conditions": [{"parameter": "Sleeping", "mode": "if"}]}
  ]
})";

// Compares each axis with a small tolerance, since positions come from summed float steps. The
// label shows which check failed when a test makes several.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPosesItsClip) {
    Animator* a = MakeRig(kCatController);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo().IsName("Walk"));
    a->Evaluate(0.25f);
    ExpectNear(BodyPosition(), {0.25f, 0, 0}, "a quarter into Idle");
    a->Evaluate(1.0f);  // Idle loops: 1.25 s is a quarter into the second loop
    ExpectNear(BodyPosition(), {0.25f, 0, 0}, "second loop");
    // The state's time is not wrapped: 1.25 s of a 1 s clip reads 1.25, while the pose uses only
    // the fraction, 0.25.
    EXPECT_NEAR(a->normalizedTime(), 1.25f, 1e-5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().loop);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().length, 1.0f);
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    Animator* a = MakeRig(kCatController);
    a->SetTrigger("Touch");
    // A set trigger reads as true through GetBool, which is how the test can watch it being
    // consumed.
    EXPECT_TRUE(a->GetBool("Touch"));
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_FALSE(a->GetBool("Touch")) << "the transition that used the trigger clears it";

    // A trigger no transition of the current state uses stays set until it is used or reset.
    a->SetTrigger("Touch");
    // Walk has no transition on Touch, and 0.1 s is only 0.05 of its clip, far from its exit time,
    // so nothing can use the trigger here.
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_TRUE(a->GetBool("Touch"));
    a->ResetTrigger(Animator::StringToHash("Touch"));
    // Back in Idle, a Touch that was still set would lead to Walk at the next Evaluate, so staying
    // in Idle proves the reset.
    a->Play("Idle");
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "Idle") << "a reset trigger no longer fires";
}

TEST_F(AnimatorTest, IntBoolAndFloatParametersDriveTransitionsAndSpeed) {
    Animator* a = MakeRig(kCatController);
    a->SetInteger("Mood", 1);
    // The condition is an exact match with 2, so a Mood of 1 must leave Idle alone.
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->SetInteger("Mood", 2);
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    // Unlike a trigger, an int keeps its value after the transition that tested it.
    EXPECT_EQ(a->GetInteger("Mood"), 2);

    // Pace doubles Walk's speed: 0.4 s of frames play 0.8 s of the 2 s clip.
    a->SetFloat("Pace", 2.0f);
    // Walk was entered at time 0, without the rest of the frame that took the transition. So 0.4 s
    // x 2 = 0.8 s, and 0.8 / 2 = 0.4 of the clip, still short of the 0.5 exit.
    a->Evaluate(0.4f);
    EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f);
    ExpectNear(BodyPosition(), {0, 0.8f, 0}, "Walk at double pace");

    // Setting a parameter that does not exist (or with the wrong type) is logged and changes nothing.
    a->SetBool("Mood", true);
    a->SetInteger("Nope", 1);
    EXPECT_TRUE(LoggedErrorContaining("SetBool \"Mood\""));
    EXPECT_TRUE(LoggedErrorContaining("SetInteger \"Nope\""));
    EXPECT_EQ(a->GetInteger("Mood"), 2);
}

TEST_F(AnimatorTest, ExitTimesLeaveAtTheirPoint) {
    Animator* a = MakeRig(kCatController);
    a->Play("Walk");
    a->Evaluate(0.9f);  // 0.45 of Walk
    EXPECT_EQ(a->currentStateName(), "Walk");
    // 0.9 s + 0.2 s = 1.1 s, or 0.55 of the 2 s clip. The 0.1 s beyond the exit point is not
    // carried into Jump, whose scale below matches exactly the 0.4 s played after it was entered.
    a->Evaluate(0.2f);  // passes 0.5
    EXPECT_EQ(a->currentStateName(), "Jump");
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo().loop);
    a->Evaluate(0.4f);  // Jump lasts 0.5 s
    EXPECT_EQ(a->currentStateName(), "Jump");
    ExpectNear(body->transform().localScale(), {1.8f, 1.8f, 1.8f}, "Jump's scale at 0.4 s");
    // 0.4 s + 0.2 s = 0.6 s, or 1.2 of the 0.5 s clip, so exit time 1 has been passed.
    a->Evaluate(0.2f);  // plays once: past its end it holds the last key and leaves at exit time 1
    EXPECT_EQ(a->currentStateName(), "Idle");

    // An exit time below 1 on a looping state fires in every loop, not only the first.
    a->Play("Walk", 0.6f);
    a->Evaluate(0.6f);  // 0.6 -> 0.9 of the first loop: past this loop's 0.5 already
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->Evaluate(1.0f);  // 0.9 -> 1.4: the second loop's 0.5 is still ahead
    EXPECT_EQ(a->currentStateName(), "Walk");
    a->Evaluate(0.4f);  // 1.4 -> 1.6: passes the second loop's 0.5
    EXPECT_EQ(a->currentStateName(), "Jump");
}

TEST_F(AnimatorTest, AnyStateTransitionsWinFromEveryStateButDoNotRestartTheirTarget) {
    Animator* a = MakeRig(kCatController);
    for (const char* from : {"Idle", "Walk", "Jump"}) {
        a->SetBool("Sleeping", false);
        a->Play(from);
        a->SetTrigger("Touch");  // Idle's own transition would go elsewhere: any-state comes first
        a->SetBool("Sleeping", true);
        a->Evaluate(0.05f);
        EXPECT_EQ(a->currentStateName(), "Sleep") << "from " << from;
        // The any-state transition does not use Touch, and an unused trigger stays set, so it is
        // cleared by hand before the next round.
        a->ResetTrigger("Touch");
    }
    // Sleep has no clip: it runs as a one-second empty state and keeps running while Sleeping holds.
    a->Evaluate(0.5f);
    a->Evaluate(0.5f);
    EXPECT_EQ(a->currentStateName(), "Sleep");
    EXPECT_NEAR(a->normalizedTime(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOverItsDuration) {
    Animator* a = MakeRig(kCatController);
    a->CrossFade("Walk", 0.8f);
    // The fade is under way as soon as CrossFade returns, before any Evaluate. Until it ends the
    // old state stays current and the target is reported as the next one.
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("Walk"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->Evaluate(0.4f);
    // Idle at 0.4 s has x = 0.4, Walk at 0.4 s has y = 0.4; halfway through the fade both weigh 0.5.
    ExpectNear(BodyPosition(), {0.2f, 0.2f, 0}, "halfway through the fade");
    a->Evaluate(0.4f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "Walk");
    // Walk's clock ran from the start of the fade, so at its end y is 0.8 and not 0.
    ExpectNear(BodyPosition(), {0, 0.8f, 0}, "after the fade");
}

TEST_F(AnimatorTest, TransitionDurationsCrossFadeAndNoOtherTransitionInterrupts) {
    // No defaultState is given, so the rig starts in the first state listed, Idle. The conditions
    // name no mode, which for these triggers works as "if". Only the way to Walk has a duration;
    // the way back to Idle is immediate.
    const char* json =
        R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
      "states": [
        {"name": "Idle", "clip": "Idle",
         "transitions": [{"to": "Walk", "duration": 0.4, "offset": 0.25, "conditions": [{"parameter": "Go"}]}]},
        {"name": "Walk", "clip": "Walk", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Back"}]}]}]})";
    Animator* a = MakeRig(json);
    a->SetTrigger("Go");
    // A zero-length Evaluate takes the transition without moving time, so the next state still
    // stands exactly at its offset: 0.25 of 2 s, that is 0.5 s.
    a->Evaluate(0.0f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(a->GetNextAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f);
    // Back is set while the fade runs. It must neither cut the fade short nor get lost, as the
    // last checks show.
    a->SetTrigger("Back");
    a->Evaluate(0.2f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_TRUE(a->GetNextAnimatorStateInfo().IsName("Walk")) << "Walk's own transition waits for the fade";
    ExpectNear(BodyPosition(), {0.1f, 0.35f, 0},
               "Idle x 0.2 and Walk y 0.7 (offset 0.5 s + 0.2 s), half each");
    // This one call both completes the 0.4 s fade and takes Walk's transition. That transition has
    // no duration, so no new fade is left running.
    a->Evaluate(0.2f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->currentStateName(), "Idle")
        << "the fade ended in Walk, whose transition then took the trigger";
}

TEST_F(AnimatorTest, PlayStopAndBadCalls) {
    Animator* a = MakeRig(kCatController);
    a->Play(Animator::StringToHash("Walk"), 0.25f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    // Evaluating zero seconds applies the pose at the start point: 0.25 of the 2 s clip is y =
    // 0.5.
    a->Evaluate(0.0f);
    ExpectNear(BodyPosition(), {0, 0.5f, 0}, "Walk from a quarter");
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    a->Evaluate(0.5f);
    ExpectNear(BodyPosition(), {0, 0.5f, 0}, "stopped: the pose holds");
    a->Play("Missing");
    EXPECT_TRUE(LoggedErrorContaining("no state \"Missing\""));
    EXPECT_FALSE(a->isPlaying()) << "a failed Play changes nothing";
    a->Play("Walk");
    EXPECT_TRUE(a->isPlaying());

    // Without a controller nothing happens and nothing breaks.
    a->SetRuntimeAnimatorController(nullptr);
    a->SetTrigger("Touch");
    a->Evaluate(0.1f);
    EXPECT_EQ(a->currentStateName(), "");
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimatorTest, AClipMissingFromTheModelIsLoggedAndThatStatePosesNothing) {
    Animator* a = MakeRig(R"({"states": [{"name": "Dance", "clip": "Dance"}]})");
    // The state is entered and stays current although its clip was not found; only the pose is
    // left out.
    a->Evaluate(0.5f);
    EXPECT_TRUE(LoggedErrorContaining("state \"Dance\" has no clip \"Dance\""));
    EXPECT_EQ(a->currentStateName(), "Dance");
    ExpectNear(BodyPosition(), {0, 0, 0}, "untouched");
}

TEST_F(AnimatorTest, AModelSwappedUnderTheAnimatorIsBoundAgain) {
    // Builds a model with a Body child and its own clip library, whose Idle moves Body one unit
    // along x per second. Both furs use the same names, so the binding has to follow the objects
    // themselves.
    auto makeModel = [&](const char* name, Engine::GameObject* parent) {
        auto set = std::make_shared<Engine::AnimationClipSet>();
        set->Add(LineClip("Idle", 1.0f, {1, 0, 0}, true));
        auto* model = Engine::GameObject::Create(name, parent);
        Engine::GameObject::Create("Body", model);
        model->AddComponent<Engine::AnimationLibrary>()->SetClips(set);
        return model;
    };
    auto* holder = Engine::GameObject::Create("Holder");
    auto* first = makeModel("Fur1", holder);
    // An accessory model with no clips, hung in front of the fur, does not hide the fur's clips.
    auto* hat = Engine::GameObject::Create("Hat", holder);
    // Placed first among the children, the hat's empty library is met before the fur's in sibling
    // order.
    hat->SetSiblingIndex(0);
    hat->AddComponent<Engine::AnimationLibrary>()->SetClips(std::make_shared<Engine::AnimationClipSet>());
    auto* a = holder->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(Engine::AnimatorController::FromText(kCatController, "test"));
    a->Evaluate(0.5f);
    ExpectNear(first->FindChild("Body")->transform().localPosition(), {0.5f, 0, 0}, "the first fur");

    Engine::GameObject::Destroy(first);
    // A frame of zero length passes between the two models, so the state's time stays at 0.5 s.
    // The new fur then shows 0.5 + 0.25 = 0.75: the state carries on instead of starting again.
    Engine::World::Step(0.0f);
    auto* second = makeModel("Fur2", holder);
    a->Evaluate(0.25f);
    ExpectNear(second->FindChild("Body")->transform().localPosition(), {0.75f, 0, 0}, "the new fur moves");
}

// Records what LateUpdate sees, to check where in the frame the animator poses.
class PoseWatcher : public Engine::Component {
public:
    // Body's local position as of the latest LateUpdate.
    Engine::Vector3 seen;
    // Must be set before the second frame, because Update uses it there without a check.
    Engine::Animator* animator = nullptr;

protected:
    void Update() override {
        // Fires in the second frame only, so the first shows plain Idle and the second shows
        // whether a trigger set in Update is seen in the same frame.
        if (Engine::Time::frameCount() == 2) animator->SetTrigger("Touch");
    }
    void LateUpdate() override { seen = gameObject()->FindChild("Body")->transform().localPosition(); }
};

TEST_F(AnimatorTest, TheFrameEvaluatesAfterUpdateAndBeforeLateUpdate) {
    Animator* a = MakeRig(kCatController);
    auto* watcher = cat->AddComponent<PoseWatcher>();
    watcher->animator = a;
    Engine::World::Step(0.25f);
    ExpectNear(watcher->seen, {0.25f, 0, 0}, "frame 1: Idle posed before LateUpdate");
    Engine::World::Step(0.25f);  // Update sets the trigger; the same frame's evaluation takes it
    EXPECT_EQ(a->currentStateName(), "Walk");
    // Walk was entered in the frame just run and stands at 0, so with speed 0 another 0.25 s must
    // leave it at exactly 0.
    a->SetSpeed(0.0f);
    Engine::World::Step(0.25f);
    EXPECT_EQ(a->normalizedTime(), 0.0f) << "speed 0 holds the state's time";
    cat->SetActive(false);
    // Speed goes back to 1 so that only the inactive object can explain why the time does not
    // move.
    a->SetSpeed(1.0f);
    Engine::World::Step(0.25f);
    EXPECT_EQ(a->normalizedTime(), 0.0f) << "an inactive animator is not evaluated";
}

TEST_F(AnimatorTest, ATemplateNamesItsControllerByResourcePath) {
    WriteResource("Anim/Cat.controller.json", kCatController);
    // The controller field and Instantiate take paths without their endings: "Anim/Cat" finds
    // Anim/Cat.controller.json and "Prefabs/Cat" finds Prefabs/Cat.prefab.json.
    WriteResource("Prefabs/Cat.prefab.json", R"({"name": "Cat", "components": [
        {"type": "Animator", "fields": {"controller": "Anim/Cat", "speed": 0.5}}]})");
    auto* object = Engine::Instantiate("Prefabs/Cat");
    ASSERT_TRUE(object);
    auto* a = object->GetComponent<Animator>();
    ASSERT_TRUE(a);
    // The default state is already entered when Instantiate returns, before any frame has run.
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    a->SetTrigger("Touch");
    Engine::World::Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Walk");
}

}  // namespace
