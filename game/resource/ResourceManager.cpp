#include "game/resource/ResourceManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Resource {

ResourceManager* ResourceManager::s_instance = nullptr;
bool ResourceManager::s_destroyed = false;

namespace {

Engine::Color32 ToEngineColor(ContentColor color) { return {color.r, color.g, color.b, color.a}; }

}  // namespace

ResourceManager* ResourceManager::Instance() {
    if (s_destroyed || !Engine::Application::isRunning()) return nullptr;
    if (s_instance != nullptr) return s_instance;
    ResourceManager* found = Engine::SceneManager::FindObjectOfType<ResourceManager>(true);
    if (found == nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create("ResourceManager");
        found = object->AddComponent<ResourceManager>();
    }
    s_instance = found;
    return s_instance;
}

void ResourceManager::ForgetDestroyed() {
    s_destroyed = false;
    s_instance = nullptr;
}

void ResourceManager::Awake() {
    if (s_instance == nullptr) s_instance = this;
    Engine::GameObject::DontDestroyOnLoad(gameObject());
    LoadResource();
}

void ResourceManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    s_destroyed = true;
}

bool ResourceManager::LoadResource() {
    return ContentTables::LoadResource(
        [](const std::string& path) { return Engine::Resources::LoadText(path); });
}

Engine::Color32 ResourceManager::GetCatAttrBaseColorColor(int32_t index) const {
    return ToEngineColor(ContentTables::GetCatAttrBaseColorColor(index));
}

Engine::Color32 ResourceManager::GetCatAttrPatternColorColor(int32_t index) const {
    return ToEngineColor(ContentTables::GetCatAttrPatternColorColor(index));
}

}  // namespace Pawmark::Resource

ENGINE_REGISTER_COMPONENT(Pawmark::Resource::ResourceManager)
