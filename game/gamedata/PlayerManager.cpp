#include "game/gamedata/PlayerManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::GameData {

PlayerManager* PlayerManager::s_instance = nullptr;
bool PlayerManager::s_destroyed = false;

PlayerManager* PlayerManager::Instance() {
    if (s_destroyed || !Engine::Application::isRunning()) return nullptr;
    if (s_instance != nullptr) return s_instance;
    PlayerManager* found = Engine::SceneManager::FindObjectOfType<PlayerManager>(true);
    if (found == nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create("PlayerManager");
        found = object->AddComponent<PlayerManager>();
    }
    s_instance = found;
    return s_instance;
}

void PlayerManager::ForgetDestroyed() {
    s_destroyed = false;
    s_instance = nullptr;
}

void PlayerManager::Awake() {
    if (s_instance == nullptr) s_instance = this;
    Engine::GameObject::DontDestroyOnLoad(gameObject());
}

void PlayerManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    s_destroyed = true;
}

}  // namespace Pawmark::GameData

ENGINE_REGISTER_COMPONENT(Pawmark::GameData::PlayerManager)
