/*
 * Builds GLSL text by concatenation and compiles nothing itself. A material stage is assembled in
 * a fixed order: version line, switch defines, engine declarations, the shader's own property
 * uniforms, then the pass body. Vertex and Fragment take the enabled switches from the caller,
 * which can learn the candidates from Switches. The overlay programs carry complete bodies of
 * their own and share only the version line.
 */
#include "engine/render/gl/GLShaderSource.h"

#include "engine/render/Shader.h"

namespace Engine {

namespace {

// GLSL wants #version ahead of everything but comments and white space, so each builder puts this
// string first. ES fragment shaders have no default float precision, hence the extra lines there.
std::string VersionLine(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Goes into both stages, so a uniform read by both has one type and the program links. A pass body
// must not declare these names again.
const char* kCommonUniforms = R"(
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec4 uTime;
uniform vec4 uScreenParams;
)";

// Fixed locations let one vertex layout serve different programs without querying attribute
// locations.
const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec2 aUV2;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aBoneIndex;
layout(location = 6) in vec4 aBoneWeight;
)";

// A skinned renderer's vertices arrive already skinned into world space (the backend skins them on
// the CPU once per pose, uModel is then the identity), so every pass places vertices the same way.
const char* kWorldHelpers = R"(
void EngineWorldPositionNormal(out vec3 position, out vec3 normal) {
    position = (uModel * vec4(aPosition, 1.0)).xyz;
    normal = normalize(uNormalMatrix * aNormal);
}
vec3 EngineWorldPosition() {
    return (uModel * vec4(aPosition, 1.0)).xyz;
}
vec3 EngineWorldNormal() {
    return normalize(uNormalMatrix * aNormal);
}
)";

// A texture property `_Base` yields two uniforms, `sampler2D _Base` and `vec4 _Base_ST`, while
// colours and vectors both become vec4. Both stages receive the same text, so a pass may read a
// property in either.
std::string PropertyUniforms(const Shader& shader) {
    std::string out;
    for (const ShaderProperty& p : shader.properties()) {
        switch (p.kind) {
            case ShaderPropertyKind::Texture:
                out += "uniform sampler2D " + p.name + ";\nuniform vec4 " + p.name + "_ST;\n";
                break;
            case ShaderPropertyKind::Color:
            case ShaderPropertyKind::Vector:
                out += "uniform vec4 " + p.name + ";\n";
                break;
            case ShaderPropertyKind::Float:
                out += "uniform float " + p.name + ";\n";
                break;
        }
    }
    return out;
}

// `_Glow` becomes "#define _Glow_ON 1". A switch that is off stays undefined rather than 0, so
// pass code has to test it with #ifdef.
std::string SwitchDefines(const std::vector<std::string>& switches) {
    std::string out;
    for (const std::string& name : switches) out += "#define " + name + "_ON 1\n";
    return out;
}

}  // namespace

// Finds switches by plain substring search in both stage sources, so a mention inside a GLSL
// comment counts as a test too.
std::vector<std::string> GLShaderSource::Switches(const Shader& shader) {
    std::vector<std::string> out;
    for (const ShaderProperty& p : shader.properties()) {
        // A switch is decided by a number in the material, which a texture property does not have.
        if (p.kind == ShaderPropertyKind::Texture) continue;
        const std::string tested = p.name + "_ON";
        for (const ShaderPass& pass : shader.passes())
            if (pass.vertexSource.find(tested) != std::string::npos ||
                pass.fragmentSource.find(tested) != std::string::npos) {
                out.push_back(p.name);
                // One hit is enough; going on would list the property once per pass that tests it.
                break;
            }
    }
    return out;
}

std::string GLShaderSource::Vertex(const Shader& shader, const ShaderPass& pass, bool gles,
                                   const std::vector<std::string>& switches) {
    // The #line directive restarts numbering at the pass body, so compile errors point into the
    // pass's own source and not into the text put before it.
    return VersionLine(gles) + SwitchDefines(switches) + kVertexInputs + kCommonUniforms +
           PropertyUniforms(shader) + kWorldHelpers + "#line 1\n" + pass.vertexSource;
}

std::string GLShaderSource::Fragment(const Shader& shader, const ShaderPass& pass, bool gles,
                                     const std::vector<std::string>& switches) {
    // Vertex attributes and the world helpers are left out: the helpers read aPosition and
    // aNormal, which exist only in the vertex stage.
    return VersionLine(gles) + SwitchDefines(switches) + kCommonUniforms + PropertyUniforms(shader) +
           "#line 1\n" + pass.fragmentSource;
}

// Positions arrive in pixels with the origin at the bottom left. On a 200 x 100 screen, (50, 100)
// maps to (-0.5, 1.0) in clip space. vScreen passes the pixel position on for the clip test in
// OverlayFragment.
std::string GLShaderSource::OverlayVertex(bool gles) {
    return VersionLine(gles) + R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUV;
out vec4 vColor;
out vec2 vScreen;
void main() {
    vUV = aUV;
    vColor = aColor;
    vScreen = aPosition;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string GLShaderSource::CoverFragment(bool gles) {
    return VersionLine(gles) + "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0); }\n";
}

// Each variant is its own program: on a software rasterizer a branch on a uniform still costs
// every fragment.
std::string GLShaderSource::OverlayFragment(bool gles, int mode, bool clipped) {
    // Mode 2 multiplies the vertex colour by its own alpha so the product stays premultiplied, and
    // its clip fade must then scale all four channels; the other modes fade alpha alone. With a
    // softness of 10, a pixel 4 inside the left edge gets f.x = 0.4. A softness of 0 gives a hard
    // edge: max() avoids dividing by zero, then the factor is set to 1.
    return VersionLine(gles) + "#define OVERLAY_MODE " + std::to_string(mode) + "\n#define OVERLAY_CLIPPED " +
           (clipped ? "1" : "0") + R"(
uniform sampler2D uTexture;
uniform vec4 uClipRect;
uniform vec2 uClipSoftness;
in vec2 vUV;
in vec4 vColor;
in vec2 vScreen;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUV);
#if OVERLAY_MODE == 1
    vec4 c = vec4(vColor.rgb, vColor.a * t.r);
#elif OVERLAY_MODE == 2
    vec4 c = t * vec4(vColor.rgb * vColor.a, vColor.a);
#else
    vec4 c = t * vColor;
#endif
#if OVERLAY_CLIPPED
    vec2 inside = min(vScreen - uClipRect.xy, uClipRect.zw - vScreen);
    if (inside.x < 0.0 || inside.y < 0.0) discard;
    vec2 f = clamp(inside / max(uClipSoftness, vec2(1e-4)), 0.0, 1.0);
    if (uClipSoftness.x <= 0.0) f.x = 1.0;
    if (uClipSoftness.y <= 0.0) f.y = 1.0;
#if OVERLAY_MODE == 2
    c *= f.x * f.y;
#else
    c.a *= f.x * f.y;
#endif
#endif
    fragColor = c;
}
)";
}

}  // namespace Engine
