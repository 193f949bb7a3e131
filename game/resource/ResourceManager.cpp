/*
 * Fills the content tables from the engine's text resources when the component wakes, and converts
 * table colours to the engine's colour type on each lookup.
 */
#include "game/resource/ResourceManager.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"

namespace Pawmark::Resource {

namespace {

Engine::Color32 ToEngineColor(ContentColor color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

void ResourceManager::Awake() {
    Manager::Awake();
    LoadResource();
}

bool ResourceManager::LoadResource() {
    return ContentTables::LoadResource(
        [](const std::string& path) { return Engine::Resources::LoadText(path); });
}

Engine::Color32 ResourceManager::GetCatAttrBaseColorColor(int32_t index) const {
    // The class name is needed in this call: the bare name would find this method, which hides the
    // inherited one, and recurse without end.
    return ToEngineColor(ContentTables::GetCatAttrBaseColorColor(index));
}

Engine::Color32 ResourceManager::GetCatAttrPatternColorColor(int32_t index) const {
    return ToEngineColor(ContentTables::GetCatAttrPatternColorColor(index));
}

}  // namespace Pawmark::Resource

ENGINE_REGISTER_COMPONENT(Pawmark::Resource::ResourceManager)
