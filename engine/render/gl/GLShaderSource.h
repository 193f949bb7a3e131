#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Shader;
struct ShaderPass;

// Turns a pass's GLSL bodies into complete sources: the version line (330 core or 300 es with
// precision), the standard attributes, uniforms and helpers, and one uniform per declared property.
class GLShaderSource {
public:
    // The most bones a skinned mesh's weights may name; weights on later bones are dropped.
    static constexpr int kMaxBones = 128;

    // `switches`: properties whose "#define <name>_ON" goes in front (Switches, SwitchesOn).
    static std::string Vertex(const Shader& shader, const ShaderPass& pass, bool gles,
                              const std::vector<std::string>& switches = {});
    static std::string Fragment(const Shader& shader, const ShaderPass& pass, bool gles,
                                const std::vector<std::string>& switches = {});

    // A shader's switches: the properties whose "<name>_ON" one of its passes tests. A switch is on
    // when the material's value is above 0 (a float, or the last component of a colour or vector).
    // Each combination compiles its own program, so that a pass can leave out with #ifdef what is
    // off: a software rasteriser pays for both sides of a branch on a uniform.
    static std::vector<std::string> Switches(const Shader& shader);
    // The overlay's own programs, one per kind of batch. mode: 0 texture x colour, 1 coverage (R8)
    // with the vertex colour, 2 premultiplied texture x colour; clipped adds the clip rectangle.
    static std::string OverlayVertex(bool gles);
    static std::string OverlayFragment(bool gles, int mode, bool clipped);
    // Draws nothing visible: for marking overlay-covered pixels in the depth buffer.
    static std::string CoverFragment(bool gles);
};

}  // namespace Engine
