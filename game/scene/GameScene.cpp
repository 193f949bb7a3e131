#include "game/scene/GameScene.h"

#include "game/scene/QuitKeyCounter.h"

namespace Pawmark::Scene {

void GameScene::Awake() { QuitKeyCounter::KeepScreenAwake(); }

void GameScene::Update() { QuitKeyCounter::Update(_deltaTime, _quitCount); }

void GameScene::RegisterMembers(Engine::TypeInfo<GameScene>&) {}

}  // namespace Pawmark::Scene

ENGINE_REGISTER_COMPONENT(Pawmark::Scene::GameScene)
