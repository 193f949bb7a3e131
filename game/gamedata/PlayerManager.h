#pragma once

#include "engine/core/Component.h"
#include "game/common/Manager.h"
#include "game/gamedata/PlayerState.h"

namespace Pawmark::GameData {

// The scene component that holds the player state for the whole run. It is created on first access
// (or found in the scene) and kept across scene changes; every operation of PlayerState is available
// on it.
class PlayerManager : public Common::Manager<PlayerManager>, public PlayerState {
public:
    // The manager (Common::Manager): created on first use as an object "PlayerManager" and kept across
    // scenes.
    static constexpr const char* kObjectName = "PlayerManager";
};

}  // namespace Pawmark::GameData
