#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Scene {

// The main scene's own component: keeps the screen awake in portrait and ends the game on a second
// press of the back key within two seconds of the first.
class GameScene : public Engine::Component {
public:
    static void RegisterMembers(Engine::TypeInfo<GameScene>& info);

    int32_t QuitCount() const { return _quitCount; }

protected:
    void Awake() override;
    void Update() override;

private:
    float _deltaTime = 0.0f;
    int32_t _quitCount = 0;
};

}  // namespace Pawmark::Scene
