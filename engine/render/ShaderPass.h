#pragma once

#include <string>

#include "engine/render/BlendMode.h"

namespace Engine {

enum class CullMode { Back, Front, Off };

// One draw of every mesh with the material. Sources are GLSL bodies without a #version line: the
// backend adds "#version 330 core" or "#version 300 es" (with precision) in front, so they must be
// valid in both (in/out, no gl_FragColor: write the fragment colour to an `out vec4`).
struct ShaderPass {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    CullMode cull = CullMode::Back;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
};

}  // namespace Engine
