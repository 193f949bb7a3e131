/*
 * Checks how controller JSON becomes an AnimatorController, and what happens when it is wrong. One
 * test loads a full example through Resources and compares the fields, one reads the example in
 * the library's README, and one feeds faulty texts and looks at both the result and the log. All
 * of them rely on the fixture's list of logged errors: it must stay empty for good input and name
 * the problem for bad input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Resources.h"
#include "tests/engine/animation/AnimationTestFixture.h"

namespace {

using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using ControllerTest = AnimationTest::AnimationFixture;

// The default state is deliberately the second one, and the two states differ in whether they give
// "loop", so a reader that ignored either field would be noticed.
constexpr const char* kController = R"({
  "name": "CatType01",
  "parameters": [
    {"name": "Touch", "type": "trigger"},
    {"name": "Mood", "type": "int", "default": 3},
    {"name": "Sleeping", "type": "bool", "default": true},
    {"name": "WalkSpeed", "type": "float", "default": 1.5}
  ],
  "defaultState": "Walk",
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Touch", "mode": "if"}], "duration": 0.25},
      {"to": "Walk", "hasExitTime": true, "exitTime": 0.9, "offset": 0.5}
    ]},
    {"name": "Walk", "clip": "Walk", "loop": false, "speed": 2, "speedParameter": "WalkSpeed", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Mood", "mode": "greater", "threshold": 2}]}
    ]}
  ],
  "anyStateTransitions": [
    {"to": "Idle", "conditions": [{"parameter": "Sleeping", "mode": "ifNot"}], "canTransitionToSelf": true}
  ]
})";

TEST_F(ControllerTest, ReadsEveryPartOfTheFormatThroughResources) {
    // The file carries the ".controller.json" ending, while the load below names the resource
    // without it.
    WriteResource("Characters/Animators/CatType01.controller.json", kController);
    auto c = Engine::Resources::Load<AnimatorController>("Characters/Animators/CatType01");
    ASSERT_TRUE(c);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(c->name(), "CatType01");
    ASSERT_EQ(c->parameters().size(), 4u);
    EXPECT_EQ(c->parameters()[0].type, AnimatorParameterType::Trigger);
    EXPECT_EQ(c->parameters()[1].defaultInt, 3);
    EXPECT_TRUE(c->parameters()[2].defaultBool);
    EXPECT_FLOAT_EQ(c->parameters()[3].defaultFloat, 1.5f);
    ASSERT_EQ(c->states().size(), 2u);
    // State names are resolved to positions in the list: "Walk" is index 1, both here and as a
    // transition's destination.
    EXPECT_EQ(c->defaultState(), 1);
    const auto& idle = c->states()[0];
    ASSERT_EQ(idle.transitions.size(), 2u);
    EXPECT_EQ(idle.transitions[0].destination, 1);
    EXPECT_FLOAT_EQ(idle.transitions[0].duration, 0.25f);
    EXPECT_TRUE(idle.transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(idle.transitions[1].exitTime, 0.9f);
    EXPECT_FLOAT_EQ(idle.transitions[1].offset, 0.5f);
    const auto& walk = c->states()[1];
    // The loop setting is optional: an explicit false is kept apart from a state that says
    // nothing, which has no value at all.
    EXPECT_EQ(walk.loop, false);
    EXPECT_FALSE(idle.loop.has_value());
    // Parameters are also held by position; "WalkSpeed" is the fourth, so its index is 3.
    EXPECT_EQ(walk.speedParameter, 3);
    EXPECT_EQ(walk.transitions[0].conditions[0].mode, Engine::AnimatorConditionMode::Greater);
    EXPECT_FLOAT_EQ(walk.transitions[0].conditions[0].threshold, 2.0f);
    ASSERT_EQ(c->anyStateTransitions().size(), 1u);
    EXPECT_TRUE(c->anyStateTransitions()[0].canTransitionToSelf);
    // The hash lookups must give the same indices as the order in the file.
    EXPECT_EQ(c->FindStateByHash(Engine::Animator::StringToHash("Walk")), 1);
    EXPECT_EQ(c->FindParameterByHash(Engine::Animator::StringToHash("Mood")), 1);
}

// The example in the library's README is what controllers are written from: it must read cleanly.
TEST_F(ControllerTest, TheDocumentedExampleReadsWithoutAProblem) {
    std::ifstream in(std::string(PAWMARK_SOURCE_DIR) + "/engine/animation/README.md");
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    size_t start = readme.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence: three backticks, "json" and the newline are 8 characters.
    start += 8;
    size_t end = readme.find("```", start);
    ASSERT_NE(end, std::string::npos);
    auto c = AnimatorController::FromText(readme.substr(start, end - start), "README example");
    ASSERT_TRUE(c);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // These counts follow the README example, so editing it there means updating them here.
    EXPECT_EQ(c->states().size(), 5u);
    EXPECT_EQ(c->anyStateTransitions().size(), 1u);
    EXPECT_EQ(c->states()[c->defaultState()].name, "Idle");
}

TEST_F(ControllerTest, BadItemsAreLoggedAndDroppedBadFilesGiveNothing) {
    struct Case {
        const char* what;
        const char* json;
        bool controller;  // a controller still comes out
        const char* logged;
    };
    // A file fails as a whole only when it is not a JSON object or has no usable list of states.
    // Any other fault costs just the faulty item, and the rest still loads.
    const Case cases[] = {
        {"not JSON", "{\"states\": [", false, "must be JSON"},
        {"not an object", "[1, 2]", false, "JSON object"},
        {"no states", R"({"states": []})", false, "no states"},
        {"states not a list", R"({"states": {"name": "A"}})", false, "\"states\" must be a list"},
        {"unknown destination",
         R"({"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]})", true,
         "no state \"B\""},
        {"unknown parameter",
         R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})",
         true, "no parameter \"X\""},
        {"mode unfit for a trigger",
         R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A", "transitions":
            [{"to": "A", "conditions": [{"parameter": "T", "mode": "greater"}]}]}]})",
         true, "does not fit"},
        {"neither condition nor exit time", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         true, "neither a condition nor an exit time"},
        {"state named twice", R"({"states": [{"name": "A"}, {"name": "A"}]})", true, "named twice"},
        {"unknown parameter type",
         R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})", true,
         "must be trigger, int, bool or float"},
        {"unknown default state", R"({"defaultState": "Z", "states": [{"name": "A"}]})", true,
         "no default state"},
        {"speed of the wrong kind", R"({"states": [{"name": "A", "speed": "fast"}]})", true,
         "must be a number"},
        {"climbing clip source", R"({"states": [{"name": "A", "clipSource": "../x"}]})", true,
         "not a resource path"},
    };
    for (const Case& c : cases) {
        // The log gathers across cases, so without this an earlier message could satisfy a later
        // check.
        errors.clear();
        auto controller = AnimatorController::FromText(c.json, "bad.controller");
        EXPECT_EQ(static_cast<bool>(controller), c.controller) << c.what;
        EXPECT_TRUE(LoggedErrorContaining(c.logged)) << c.what;
        // The source name passed to FromText has to appear in the log, so that a reader can tell
        // which file is at fault.
        EXPECT_TRUE(LoggedErrorContaining("bad.controller")) << c.what;
        if (controller) {
            // Each surviving case ends with one state: where "A" is named twice, the duplicate is
            // dropped.
            EXPECT_EQ(controller->states().size(), 1u) << c.what;
            // A bad condition drops its whole transition, not just the condition; a transition
            // kept without it would have nothing left to decide when it fires.
            EXPECT_TRUE(controller->states()[0].transitions.empty()) << c.what;
        }
    }
}

}  // namespace
