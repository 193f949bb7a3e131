/*
 * Registers PlayerManager as an engine component; its behaviour is inherited.
 */
#include "game/gamedata/PlayerManager.h"

#include "engine/core/TypeInfo.h"

ENGINE_REGISTER_COMPONENT(Pawmark::GameData::PlayerManager)
