#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/scene/QuitKeyCounter.h"

namespace Pawmark::Scene {

// What the title and the main scene's own components share: the screen stays awake in portrait, and a
// second press of the back key within two seconds of the first ends the game.
class BackKeyScene : public Engine::Component {
public:
    int32_t QuitCount() const { return _quitKeys.QuitCount(); }

protected:
    void Awake() override;
    void Update() override;

private:
    QuitKeyCounter _quitKeys;
};

}  // namespace Pawmark::Scene
