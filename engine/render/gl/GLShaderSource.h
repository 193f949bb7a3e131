#pragma once

#include <string>

namespace Engine {

class Shader;
struct ShaderPass;

// Turns a pass's GLSL bodies into complete sources: the version line (330 core or 300 es with
// precision), the standard attributes, uniforms and helpers, and one uniform per declared property.
class GLShaderSource {
public:
    static constexpr int kMaxBones = 128;

    static std::string Vertex(const Shader& shader, const ShaderPass& pass, bool gles);
    static std::string Fragment(const Shader& shader, const ShaderPass& pass, bool gles);
    // The overlay's own programs, one per kind of batch. mode: 0 texture x colour, 1 coverage (R8)
    // with the vertex colour, 2 premultiplied texture x colour; clipped adds the clip rectangle.
    static std::string OverlayVertex(bool gles);
    static std::string OverlayFragment(bool gles, int mode, bool clipped);
};

}  // namespace Engine
