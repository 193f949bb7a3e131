/*
 * Teaches the resource system to load one kind of model file as three resource types. The
 * ModelAsset loader does the import, and the other two load that asset by the same path and derive
 * their result from it, so a failed import gives null for them too.
 */
#include "engine/model/ModelRegistration.h"

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/ModelAsset.h"
#include "engine/render/RenderRegistration.h"

namespace Engine {

namespace {
// The resource path's last segment names the model's root object, as a template's root is named.
std::string LastSegment(const std::string& path) {
    // "Prefabs/Characters/Cat" gives "Cat"; a path without a slash is returned whole.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void ModelRegistration::RegisterAll() {
    // The initialiser of a static local runs once, so later calls register nothing again.
    static const bool registered = [] {
        RenderRegistration::RegisterAll();
        AnimationRegistration::RegisterAll();
        const std::vector<std::string> extensions{".gltf", ".glb"};
        Resources::RegisterLoader<ModelAsset>(extensions,
                                              [](const std::string& file, const std::string& path) {
                                                  return GltfImporter::ImportFile(file, LastSegment(path));
                                              });
        // Templates and clip sets share the one imported (cached) model.
        Resources::RegisterLoader<Template>(extensions, [](const std::string&, const std::string& path) {
            auto model = Resources::Load<ModelAsset>(path);
            if (!model) return std::shared_ptr<Template>();
            // The builder holds a shared pointer to the model, keeping it alive for as long as the
            // template can build from it.
            return Template::FromBuilder([model](GameObject* parent) { return model->Instantiate(parent); },
                                         path);
        });
        Resources::RegisterLoader<AnimationClipSet>(
            extensions, [](const std::string&, const std::string& path) {
                auto model = Resources::Load<ModelAsset>(path);
                // Hands out the asset's own clip set, not a copy.
                return model ? model->clips() : std::shared_ptr<AnimationClipSet>();
            });
        return true;
    }();
    (void)registered;
}

}  // namespace Engine
