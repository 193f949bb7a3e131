#include "engine/render/BuiltinShaders.h"

#include "engine/render/Shader.h"

namespace Engine {

namespace {

// The backend puts the standard inputs, uniforms and helpers in front of these bodies (see the
// README): aPosition, aNormal, aUV, aColor, EngineWorldPosition(), EngineWorldNormal(),
// EngineWorldPositionNormal(), uViewProjection, uLightDirection, uLightColor, uAmbient and every declared
// property.
const char* kLitVertex = R"(
out vec3 vWorldNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec3 world;
    EngineWorldPositionNormal(world, vWorldNormal);
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kUnlitTextureFragment = R"(
in vec3 vWorldNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * _Color * vColor;
}
)";

const char* kUnlitColorVertex = R"(
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(EngineWorldPosition(), 1.0);
}
)";

const char* kUnlitColorFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = _Color * vColor;
}
)";

const char* kStandardFragment = R"(
in vec3 vWorldNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
    vec3 n = normalize(vWorldNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(albedo.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse), albedo.a);
}
)";

// Ramp lighting: the light's angle falls into two or three flat bands with soft edges; what the
// light does not reach keeps the ambient colour tinted towards _ShadowColor.
const char* kToonFragment = R"(
in vec3 vWorldNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
    vec3 n = normalize(vWorldNormal);
    float ndl = dot(n, -uLightDirection);
    float s = max(_RampSmooth, 0.001);
    float lit = smoothstep(_RampThreshold - s, _RampThreshold + s, ndl);
    float ramp = lit;
    if (_RampBands > 2.5) {
        float high = smoothstep(0.55 - s, 0.55 + s, ndl);
        ramp = 0.5 * lit + 0.5 * high;
    }
    vec3 shade = mix(_ShadowColor.rgb * uAmbient.rgb * 2.0, uAmbient.rgb + uLightColor.rgb, ramp);
    fragColor = vec4(albedo.rgb * shade, albedo.a);
}
)";

// Inverted hull: the back faces, pushed out along the normal, drawn in one colour behind the model.
// The hull also moves away from the camera by _OutlineDepthOffset so that it shows at the
// silhouette but not through folds and tufts where the surface nearly touches itself.
const char* kOutlineVertex = R"(
void main() {
    vec3 world, normal;
    EngineWorldPositionNormal(world, normal);  // one skinning for both
    world += normal * _OutlineWidth + normalize(world - uCameraPosition) * _OutlineDepthOffset;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kOutlineFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = _OutlineColor;
}
)";

ShaderProperty Tex(const char* name, const char* def = "white") {
    return {name, ShaderPropertyKind::Texture, Vector4::zero(), def};
}
ShaderProperty Col(const char* name, Vector4 v) {
    return {name, ShaderPropertyKind::Color, v, ""};
}
ShaderProperty Num(const char* name, float v) {
    return {name, ShaderPropertyKind::Float, {v, 0, 0, 0}, ""};
}

ShaderPass Pass(const char* name, const char* vs, const char* fs, CullMode cull = CullMode::Back,
                BlendMode blend = BlendMode::Opaque) {
    ShaderPass p;
    p.name = name;
    p.vertexSource = vs;
    p.fragmentSource = fs;
    p.cull = cull;
    p.blend = blend;
    p.depthWrite = blend == BlendMode::Opaque;
    return p;
}

}  // namespace

ShaderPass BuiltinShaders::ToonOutlinePass() {
    return Pass("Outline", kOutlineVertex, kOutlineFragment, CullMode::Front);
}

void BuiltinShaders::RegisterAll() {
    const Vector4 white(1, 1, 1, 1);
    Shader::Register({"Unlit/Texture",
                      {Tex("_MainTex"), Col("_Color", white)},
                      {Pass("Unlit", kLitVertex, kUnlitTextureFragment)},
                      ShaderDesc::kGeometryQueue});
    Shader::Register({"Unlit/Color",
                      {Col("_Color", white)},
                      {Pass("Unlit", kUnlitColorVertex, kUnlitColorFragment)},
                      ShaderDesc::kGeometryQueue});
    Shader::Register({"Unlit/Transparent",
                      {Tex("_MainTex"), Col("_Color", white)},
                      {Pass("Unlit", kLitVertex, kUnlitTextureFragment, CullMode::Off, BlendMode::Alpha)},
                      ShaderDesc::kTransparentQueue});
    Shader::Register({"Unlit/Additive",
                      {Tex("_MainTex"), Col("_Color", white)},
                      {Pass("Unlit", kLitVertex, kUnlitTextureFragment, CullMode::Off, BlendMode::Additive)},
                      ShaderDesc::kTransparentQueue});
    Shader::Register({"Standard",
                      {Tex("_MainTex"), Col("_Color", white)},
                      {Pass("Forward", kLitVertex, kStandardFragment)},
                      ShaderDesc::kGeometryQueue});
    Shader::Register(
        {"Engine/Toon",
         {Tex("_MainTex"), Col("_Color", white), Col("_ShadowColor", {0.72f, 0.62f, 0.78f, 1.0f}),
          Num("_RampThreshold", 0.05f), Num("_RampSmooth", 0.04f), Num("_RampBands", 3.0f),
          Col("_OutlineColor", {0.16f, 0.1f, 0.08f, 1.0f}), Num("_OutlineWidth", 0.015f),
          Num("_OutlineDepthOffset", 0.02f)},
         {Pass("Forward", kLitVertex, kToonFragment), ToonOutlinePass()},
         ShaderDesc::kGeometryQueue});
}

}  // namespace Engine
