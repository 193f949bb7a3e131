/*
 * Checks child lookup, component lookup, adding a component once and layer changes on real objects
 * in the engine's world. Objects can be found by name across that world, so the fixture resets it
 * before and after each test to keep names such as "Cat" from leaking between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/helper/ObjectHelper.h"
#include "tests/game/helper/LogCapture.h"

namespace {

using Engine::GameObject;
using Pawmark::Helper::ObjectHelper;

// A component type private to these tests, so that one found on an object can only have been added
// here.
class Marker : public Engine::Component {
public:
    int value = 0;
};

class ObjectHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::World::Reset(); }
    void TearDown() override { Engine::World::Reset(); }
    // As a member it is built before SetUp and destroyed after TearDown, so it also captures what
    // the world resets log.
    PawmarkTest::LogCapture _log;
};

TEST_F(ObjectHelperTest, FindChildObjectByNameOrPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject* button = GameObject::Create("Button", panel);

    EXPECT_EQ(ObjectHelper::FindChildObject(root, "Panel"), panel);
    // Button is a grandchild of root, and the slash path walks down one level per part.
    EXPECT_EQ(ObjectHelper::FindChildObject(root, "Panel/Button"), button);
    // With a text as first argument the starting object is itself looked up by name.
    EXPECT_EQ(ObjectHelper::FindChildObject("Root", "Panel"), panel);
    EXPECT_EQ(ObjectHelper::FindChildObject(root, "Missing"), nullptr);
    EXPECT_EQ(ObjectHelper::FindChildObject("NoSuchRoot", "Panel"), nullptr);
    EXPECT_EQ(ObjectHelper::FindChildObject(static_cast<const GameObject*>(nullptr), "Panel"), nullptr);
}

TEST_F(ObjectHelperTest, FindAndAddComponent) {
    GameObject* cat = GameObject::Create("Cat");
    EXPECT_EQ(ObjectHelper::FindComponent<Marker>(cat), nullptr);
    EXPECT_EQ(ObjectHelper::FindComponent<Marker>(static_cast<const GameObject*>(nullptr)), nullptr);

    Marker* added = ObjectHelper::AddComponent<Marker>(cat);
    ASSERT_NE(added, nullptr);
    added->value = 5;
    EXPECT_EQ(ObjectHelper::AddComponent<Marker>(cat), added);  // not added twice
    // Counting the components would expose a second one even if the first pointer were returned.
    EXPECT_EQ(cat->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(ObjectHelper::FindComponent<Marker>("Cat"), added);
    EXPECT_EQ(ObjectHelper::FindComponent<Marker>("Dog"), nullptr);
    EXPECT_EQ(ObjectHelper::AddComponent<Marker>(nullptr), nullptr);
}

TEST_F(ObjectHelperTest, LayerChangeReachesEveryDescendant) {
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body", model);
    GameObject* tail = GameObject::Create("Tail", body);
    GameObject* other = GameObject::Create("Other");
    tail->SetActive(false);  // inactive descendants move too

    ObjectHelper::ChangeObjectLayerWithChildren(model, 9);
    EXPECT_EQ(model->layer(), 9);
    EXPECT_EQ(body->layer(), 9);
    EXPECT_EQ(tail->layer(), 9);
    // Other is not below Model, so it keeps the layer 0 it was created with.
    EXPECT_EQ(other->layer(), 0);
    ObjectHelper::ChangeObjectLayerWithChildren(nullptr, 3);  // nothing to do
}

}  // namespace
