/*
 * Defines the cats' toon shader: GLSL sources for the lit pass, small builders for property and
 * pass descriptions, and Register, which hands them to the engine together with its outline pass.
 * The fragment stage tints the base texture, mixes in up to two pattern layers, then applies
 * stepped light and a rim. With the default ramp, a surface facing away from the light gets 0, one
 * at a cosine of 0.3 gets 0.75, and one above 0.61 gets 1.
 */
#include "game/character/CatToonShader.h"

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderDesc.h"

namespace Pawmark::Components {

namespace {

// Passes the world normal and position on for lighting and rim. The texture coordinates are scaled
// by _DiffTex_ST.xy and shifted by its zw; the pattern masks are read at the same coordinates, so
// they stay aligned with the base texture.
const char* kVertex = R"(
out vec3 vWorldNormal;
out vec3 vWorldPosition;
out vec2 vUV;
void main() {
    vec3 world;
    EngineWorldPositionNormal(world, vWorldNormal);
    vWorldPosition = world;
    vUV = aUV * _DiffTex_ST.xy + _DiffTex_ST.zw;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A pattern texture is a mask: opaque bright texels carry the pattern, dark or clear ones none. The
// pattern colour's alpha says whether that layer is painted at all (colour resets leave it at 0).
const char* kFragment = R"(
in vec3 vWorldNormal;
in vec3 vWorldPosition;
in vec2 vUV;
out vec4 fragColor;
float PatternMask(vec4 t) { return t.a * max(t.r, max(t.g, t.b)); }
void main() {
    vec4 baseTex = texture(_DiffTex, vUV);
    vec3 albedo = baseTex.rgb * _DiffuseColor.rgb;
    // Patterns keep the base texture's shading detail (fur strokes) by taking its brightness.
    float detail = dot(baseTex.rgb, vec3(0.299, 0.587, 0.114));
    // A layer that is not painted (its colour's alpha is 0) is compiled out, since the engine
    // defines <property>_ON for a tested property that is set: most cats have one or none, and a
    // texture read costs every pixel of the cat.
#ifdef _PatternColor_ON
    float m1 = PatternMask(texture(_SubTex, vUV)) * _PatternColor.a;
    albedo = mix(albedo, _PatternColor.rgb * detail, m1);
#endif
#ifdef _PatternColor2_ON
    float m2 = PatternMask(texture(_SubTex2, vUV)) * _PatternColor2.a;
    albedo = mix(albedo, _PatternColor2.rgb * detail, m2);
#endif

    vec3 n = normalize(vWorldNormal);
    float ndl = dot(n, -uLightDirection);
    float s = max(_RampSmooth, 0.001);
    float lit = smoothstep(_RampThreshold - s, _RampThreshold + s, ndl);
    float high = smoothstep(0.55 - s, 0.55 + s, ndl);
    float ramp = 0.75 * lit + 0.25 * high;
    // Lit fur shows its own colour; the shade side takes the soft shadow tint. The light's colour
    // and the ambient only warm or cool it a little, so white fur stays white, never blown out.
    vec3 tint = clamp(uLightColor.rgb * 0.8 + uAmbient.rgb * 0.3, 0.0, 1.2);
    vec3 shade = mix(_ShadowColor.rgb, vec3(1.0), ramp) * tint;
    // A thin rim towards the silhouette makes the fur read as soft.
    vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
    float rim = pow(1.0 - max(dot(n, toCamera), 0.0), 4.0) * _RimStrength * (0.4 + 0.6 * lit);
    fragColor = vec4(min(albedo * shade + rim * vec3(1.0, 0.96, 0.92), vec3(1.0)), baseTex.a);
}
)";

// The fallback names the texture to use by default; the vector value has no role for this kind and
// is zero.
Engine::ShaderProperty Texture(const char* name, const char* fallback) {
    return {name, Engine::ShaderPropertyKind::Texture, Engine::Vector4::zero(), fallback};
}
Engine::ShaderProperty Colour(const char* name, Engine::Vector4 v) {
    return {name, Engine::ShaderPropertyKind::Color, v, ""};
}
// A single number travels in the first component, so 0.06 is stored as {0.06, 0, 0, 0}.
Engine::ShaderProperty Number(const char* name, float v) {
    return {name, Engine::ShaderPropertyKind::Float, {v, 0, 0, 0}, ""};
}

// Sets only these four fields; the rest of ShaderPass keeps its defaults.
Engine::ShaderPass Pass(const char* name, const char* vs, const char* fs, Engine::CullMode cull) {
    Engine::ShaderPass p;
    p.name = name;
    p.vertexSource = vs;
    p.fragmentSource = fs;
    p.cull = cull;
    return p;
}

}  // namespace

void CatToonShader::Register() {
    const Engine::Vector4 white(1, 1, 1, 1);
    // The GLSL above uses these property names without declaring them, so a rename has to be made
    // in both places. Black pattern textures give a mask of 0 and the pattern colours start at
    // alpha 0, so a fresh material shows no pattern. A _RimStrength of 0.18 adds at most 0.18 at a
    // lit silhouette and 0.072 on the shade side. The _Outline values are not read by the Forward
    // pass.
    Engine::Shader::Register(
        {kName,
         {Texture("_DiffTex", "white"), Texture("_SubTex", "black"), Texture("_SubTex2", "black"),
          Colour("_DiffuseColor", white), Colour("_PatternColor", {1, 1, 1, 0}),
          Colour("_PatternColor2", {1, 1, 1, 0}), Colour("_ShadowColor", {0.72f, 0.62f, 0.7f, 1}),
          Number("_RampThreshold", 0.0f), Number("_RampSmooth", 0.06f), Number("_RimStrength", 0.18f),
          Colour("_OutlineColor", {0.2f, 0.12f, 0.1f, 1}), Number("_OutlineWidth", 0.006f),
          Number("_OutlineDepthOffset", 0.01f)},
         {Pass("Forward", kVertex, kFragment, Engine::CullMode::Back),
          Engine::BuiltinShaders::ToonOutlinePass()},
         Engine::ShaderDesc::kGeometryQueue});
}

}  // namespace Pawmark::Components
