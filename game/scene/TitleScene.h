#pragma once

#include "engine/core/TypeInfo.h"
#include "game/scene/BackKeyScene.h"

namespace Pawmark::Scene {

// The title scene's own component: keeps the screen awake in portrait, writes the preference
// defaults that are still missing, and ends the game on a second press of the back key within two
// seconds of the first.
class TitleScene : public BackKeyScene {
public:
    static void RegisterMembers(Engine::TypeInfo<TitleScene>& info);

protected:
    void Awake() override;
};

}  // namespace Pawmark::Scene
