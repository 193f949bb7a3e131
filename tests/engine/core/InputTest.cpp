/*
 * Checks when reported input becomes visible to game code and how long it stays. Each test feeds
 * events through the Input setters, calls World::Step to turn them into one frame's state, then
 * reads the getters. A further Step without new events shows what persists, such as a held button,
 * and what expires, such as a press edge or typed text.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using InputTest = EngineTest::EngineFixture;
using Engine::Input;

TEST_F(InputTest, ButtonsReadDownAndUpForOneFrame) {
    Input::SetMousePosition({10, 20});
    Input::SetMouseButton(0, true);
    Engine::World::Step(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Engine::Vector3(10, 20, 0));

    // Nothing new is reported, so the press edge ends while the held state stays.
    Engine::World::Step(0.1f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::SetMouseButton(0, false);
    Engine::World::Step(0.1f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, APressAndReleaseBetweenFramesIsNotLost) {
    Input::SetKey(Engine::KeyCode::Escape, true);
    // Both changes fall before a single Step. Looking only at the final key state would miss the
    // press, so the down and up edges have to be remembered separately.
    Input::SetKey(Engine::KeyCode::Escape, false);
    Engine::World::Step(0.1f);
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetKeyUp(Engine::KeyCode::Escape));
    Engine::World::Step(0.1f);
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::GetKey(Engine::KeyCode::Escape));
}

TEST_F(InputTest, TouchesAgeWhenNotReported) {
    Engine::Touch t;
    t.fingerId = 4;
    t.position = {5, 6};
    t.phase = Engine::TouchPhase::Began;
    Input::SetTouches({t});
    Engine::World::Step(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Began);
    // A touch that is not reported again turns Stationary instead of vanishing. Only a reported
    // Ended removes it, one frame after that phase was readable.
    Engine::World::Step(0.1f);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Stationary);
    t.phase = Engine::TouchPhase::Ended;
    Input::SetTouches({t});
    Engine::World::Step(0.1f);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Ended);
    Engine::World::Step(0.1f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    // Pieces join in order of arrival, and the multi-byte character must come through whole.
    Input::AddInputString("냥");
    Input::AddInputString("a");
    Engine::World::Step(0.1f);
    EXPECT_EQ(Input::inputString(), "냥a");
    Engine::World::Step(0.1f);
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
