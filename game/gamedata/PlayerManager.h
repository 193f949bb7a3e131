#pragma once

#include "engine/core/Component.h"
#include "game/gamedata/PlayerState.h"

namespace Pawmark::GameData {

// The scene component that holds the player state for the whole run. It is created on first access
// (or found in the scene) and kept across scene changes; every operation of PlayerState is available
// on it.
class PlayerManager : public Engine::Component, public PlayerState {
public:
    // The manager: the registered one, else the first found in the scene, else a new object named
    // "PlayerManager". Null while the application is not running and once the manager was destroyed.
    static PlayerManager* Instance();
    // Lets a new world create a manager again after the previous one was torn down (tests, a client
    // that restarts its world).
    static void ForgetDestroyed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static PlayerManager* s_instance;
    static bool s_destroyed;
};

}  // namespace Pawmark::GameData
