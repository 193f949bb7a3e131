#include "game/resource/ResourceManager.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"
#include "game/resource/PersistentManager.h"

namespace Pawmark::Resource {

ResourceManager* ResourceManager::s_instance = nullptr;
bool ResourceManager::s_destroyed = false;

namespace {

Engine::Color32 ToEngineColor(ContentColor color) { return {color.r, color.g, color.b, color.a}; }

}  // namespace

ResourceManager* ResourceManager::Instance() {
    return PersistentManager::Instance(s_instance, s_destroyed, "ResourceManager");
}

void ResourceManager::ForgetDestroyed() { PersistentManager::Forget(s_instance, s_destroyed); }

void ResourceManager::Awake() {
    PersistentManager::Awake(s_instance, this);
    LoadResource();
}

void ResourceManager::OnDestroy() { PersistentManager::Destroyed(s_instance, s_destroyed, this); }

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
