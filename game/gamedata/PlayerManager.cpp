#include "game/gamedata/PlayerManager.h"

#include "engine/core/TypeInfo.h"
#include "game/resource/PersistentManager.h"

namespace Pawmark::GameData {

PlayerManager* PlayerManager::s_instance = nullptr;
bool PlayerManager::s_destroyed = false;

PlayerManager* PlayerManager::Instance() {
    return Resource::PersistentManager::Instance(s_instance, s_destroyed, "PlayerManager");
}

void PlayerManager::ForgetDestroyed() { Resource::PersistentManager::Forget(s_instance, s_destroyed); }

void PlayerManager::Awake() { Resource::PersistentManager::Awake(s_instance, this); }

void PlayerManager::OnDestroy() { Resource::PersistentManager::Destroyed(s_instance, s_destroyed, this); }

}  // namespace Pawmark::GameData

ENGINE_REGISTER_COMPONENT(Pawmark::GameData::PlayerManager)
