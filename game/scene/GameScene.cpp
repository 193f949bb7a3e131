/*
 * Registers the main scene's component type, with no members listed.
 */
#include "game/scene/GameScene.h"

namespace Pawmark::Scene {

void GameScene::RegisterMembers(Engine::TypeInfo<GameScene>&) {}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::GameScene)
