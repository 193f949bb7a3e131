/*
 * Exercises the resource manager as a singleton made on first use and as a reader of the content
 * tables. The tests get it through Instance(), after placing one in the scene, stopping the
 * application or destroying it where the case calls for that, and then read table values from it.
 * The running flag and the resource root are shared by the whole process, so a test that changes
 * one puts it back before relying on the normal state again.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/resource/ResourceManager.h"
#include "tests/game/resource/ContentTestSupport.h"
#include "tests/game/resource/ManagerWorldTest.h"

namespace Pawmark::Resource {
namespace {

using ResourceManagerTest = Pawmark::Testing::ManagerWorldTest<ResourceManager>;

TEST_F(ResourceManagerTest, FirstAccessCreatesAKeptManagerWithTheShippedTables) {
    ResourceManager* manager = ResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ResourceManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "ResourceManager");
    EXPECT_TRUE(manager->gameObject()->isDontDestroyOnLoad());
    EXPECT_GE(manager->GetCatAttrFurDic().Count(), 4u);
    EXPECT_EQ(manager->GetCatAttrFurModeling(1), "Cat_Fur_01");
    EXPECT_GT(manager->SatietyTime(), 0);

    // The qualified call picks the base class's version instead of the manager's own, so one row
    // can be compared in both colour types.
    const ContentColor expected = manager->ContentTables::GetCatAttrBaseColorColor(1);
    const Engine::Color32 color = manager->GetCatAttrBaseColorColor(1);
    EXPECT_EQ(color, Engine::Color32(expected.r, expected.g, expected.b, 255));
    EXPECT_EQ(manager->GetCatAttrPatternColorColor(-1), Engine::Color32(0, 0, 0, 255));
}

TEST_F(ResourceManagerTest, AManagerAlreadyInTheSceneIsTheOneFound) {
    Engine::GameObject* object = Engine::GameObject::Create("Managers");
    // The holder is named "Managers", so the lookup has to succeed by component and not by object
    // name.
    ResourceManager* placed = object->AddComponent<ResourceManager>();
    EXPECT_EQ(ResourceManager::Instance(), placed);
    EXPECT_EQ(Engine::GameObject::Find("ResourceManager"), nullptr);
}

TEST_F(ResourceManagerTest, NoManagerWhileNotRunningOrOnceDestroyed) {
    Engine::Application::SetRunning(false);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    Engine::Application::SetRunning(true);

    ResourceManager* manager = ResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
    Engine::GameObject::Destroy(manager->gameObject());
    // After this step Instance() must stay null although the application is running again: a
    // destroyed manager is not replaced.
    Engine::World::Step(0.016f);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("ResourceManager"), nullptr);
}

TEST_F(ResourceManagerTest, ReloadReadsTheTablesThroughTheResourceRoot) {
    ResourceManager* manager = ResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
    const std::string root = Engine::Resources::Root();
    Engine::Resources::SetRoot(::testing::TempDir() + "/no_such_resource_root");
    Testing::LogCapture log;
    manager->LoadResource();
    // The real root has to be back before the second LoadResource() below, which must find its
    // files.
    Engine::Resources::SetRoot(root);
    EXPECT_TRUE(log.Contains("Parsing Error Contents/cattributes_fur"));
    EXPECT_TRUE(log.Contains("Parsing Error Contents/cat_defaultcat"));
    EXPECT_TRUE(manager->GetCatAttrFurDic().Empty());
    EXPECT_EQ(manager->GetDefaultCat()._fur, 1);  // the starter cat outlives a reload

    EXPECT_TRUE(manager->LoadResource());
    EXPECT_GE(manager->GetCatAttrFurDic().Count(), 4u);
}

}  // namespace
}  // namespace Pawmark::Resource
