#pragma once

#include <string>

#include "engine/core/math/Vector4.h"

namespace Engine {

enum class ShaderPropertyKind { Texture, Color, Float, Vector };

// A property a shader declares; a material starts with its default. A texture's default names the
// 1 x 1 texture used when none is set: "white", "black" or "gray".
struct ShaderProperty {
    std::string name;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    Vector4 defaultValue;  // Float: x; Color: r, g, b, a as x, y, z, w
    std::string defaultTexture = "white";
};

}  // namespace Engine
