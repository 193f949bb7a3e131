#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderAsset.h"
#include "engine/render/ShaderDesc.h"

namespace Engine {

// A named shader in the registry. Materials are made from one; the backend compiles its passes at
// first use. Safe to call from any thread.
class Shader : public RenderAsset {
public:
    explicit Shader(ShaderDesc desc);

    // Adds (or replaces: materials made from the old one keep it) the shader of that name.
    static std::shared_ptr<Shader> Register(ShaderDesc desc);
    // Null when no shader of that name is registered. The engine's own shaders ("Unlit/Texture",
    // "Unlit/Color", "Standard", "Engine/Toon") are always there.
    static std::shared_ptr<Shader> Find(std::string_view name);

    const std::string& name() const { return _desc.name; }
    const std::vector<ShaderProperty>& properties() const { return _desc.properties; }
    const std::vector<ShaderPass>& passes() const { return _desc.passes; }
    int renderQueue() const { return _desc.renderQueue; }
    // Null when the shader declares no property of that name.
    const ShaderProperty* FindProperty(std::string_view name) const;

private:
    ShaderDesc _desc;
};

}  // namespace Engine
