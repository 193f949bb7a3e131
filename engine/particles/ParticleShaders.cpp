#include "engine/particles/ParticleShaders.h"

#include "engine/render/Shader.h"

namespace Engine {

namespace {

// The backend puts its standard inputs and the declared properties in front (see
// engine/render/README.md). Particle quads come in world space with their colour per vertex.
const char* kVertex = R"(
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(EngineWorldPosition(), 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * vColor * _TintColor;
}
)";

ShaderDesc Describe(const char* name, BlendMode blend) {
    ShaderPass pass;
    pass.name = "Particles";
    pass.vertexSource = kVertex;
    pass.fragmentSource = kFragment;
    pass.cull = CullMode::Off;
    pass.blend = blend;
    pass.depthTest = true;
    pass.depthWrite = false;  // particles overlap each other freely
    ShaderDesc desc;
    desc.name = name;
    desc.properties = {{"_MainTex", ShaderPropertyKind::Texture, Vector4::zero(), "white"},
                       {"_TintColor", ShaderPropertyKind::Color, Vector4(1, 1, 1, 1), ""}};
    desc.passes = {pass};
    desc.renderQueue = ShaderDesc::kTransparentQueue;
    return desc;
}

}  // namespace

void ParticleShaders::RegisterAll() {
    // Looked up rather than remembered, so a registry that was emptied gets them back.
    if (!Shader::Find(kAdditive)) Shader::Register(Describe(kAdditive, BlendMode::Additive));
    if (!Shader::Find(kAlphaBlended)) Shader::Register(Describe(kAlphaBlended, BlendMode::Alpha));
}

}  // namespace Engine
