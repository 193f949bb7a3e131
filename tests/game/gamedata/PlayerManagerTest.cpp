/*
 * Checks how the single player manager comes into being, is found again and goes away. The fixture
 * supplies the world that the tests act on. One test lets Instance() build the manager itself, the
 * other places it on an object and then destroys that object.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/gamedata/PlayerManager.h"
#include "tests/game/resource/ManagerWorldTest.h"

namespace Pawmark::GameData {
namespace {

using PlayerManagerTest = Pawmark::Testing::ManagerWorldTest<PlayerManager>;

TEST_F(PlayerManagerTest, FirstAccessCreatesAnEmptyManagerKeptAcrossScenes) {
    PlayerManager* manager = PlayerManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PlayerManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "PlayerManager");
    EXPECT_TRUE(manager->gameObject()->isDontDestroyOnLoad());
    EXPECT_EQ(manager->GetPlayerName(), "");
    EXPECT_TRUE(manager->GetOwnedCatDic().Empty());
    EXPECT_NE(manager->GetPedigreeMainCatInfo(), nullptr);
    manager->SetPlayerGem(30);
    // 30 minus 50 would wrap to a huge unsigned number, so the balance must stop at 0.
    manager->SubPlayerGem(50);
    EXPECT_EQ(PlayerManager::Instance()->GetPlayerGem(), 0u);
}

TEST_F(PlayerManagerTest, AManagerInTheSceneIsFoundAndNoneOnceDestroyed) {
    Engine::GameObject* object = Engine::GameObject::Create("Managers");
    PlayerManager* placed = object->AddComponent<PlayerManager>();
    EXPECT_EQ(PlayerManager::Instance(), placed);

    Engine::GameObject::Destroy(object);
    // One frame runs between Destroy and the check, so the manager only has to be gone by the end
    // of that frame.
    Engine::World::Step(0.016f);
    EXPECT_EQ(PlayerManager::Instance(), nullptr);

    PlayerManager::ResetInstanceState();
    Engine::Application::SetRunning(false);
    EXPECT_EQ(PlayerManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Pawmark::GameData
