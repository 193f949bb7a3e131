#pragma once

#include "engine/core/TypeInfo.h"
#include "game/scene/BackKeyScene.h"

namespace Pawmark::Scene {

// The main scene's own component: keeps the screen awake in portrait and ends the game on a second
// press of the back key within two seconds of the first.
class GameScene : public BackKeyScene {
public:
    static void RegisterMembers(Engine::TypeInfo<GameScene>& info);
};

}  // namespace Pawmark::Scene
