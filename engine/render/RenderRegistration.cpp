/*
 * Ties the rendering types to the component registry and to Resources in one call, RegisterAll,
 * which hands over plain types and loader functions and keeps no state of its own.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace Engine {

void RenderRegistration::RegisterAll() {
    RegisterComponent<MeshFilter>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<SkinnedMeshRenderer>();
    RegisterComponent<Light>();
    Resources::RegisterLoader<Texture2D>({".png"}, [](const std::string& file, const std::string& path) {
        auto texture = Texture2D::LoadFromFile(file);
        // The name is the resource path, not the file read; a failed load gives null and is passed
        // on as it is.
        if (texture) texture->SetName(path);
        return texture;
    });
    Material::RegisterResourceLoader();
    // The result is not needed: Find registers the built-ins before it looks up a name.
    Shader::Find("Engine/Toon");  // registers the built-in shaders
}

}  // namespace Engine
