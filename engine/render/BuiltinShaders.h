#pragma once

#include "engine/render/ShaderPass.h"

namespace Engine {

// The engine's own shaders: "Unlit/Texture", "Unlit/Color", "Standard" (lit, _MainTex and _Color)
// and "Engine/Toon" (ramp lighting, inverted-hull outline). Shader::Find registers them on first use.
class BuiltinShaders {
public:
    static void RegisterAll();
    // The inverted-hull outline pass of "Engine/Toon", for other toon shaders to reuse: it needs the
    // properties _OutlineColor, _OutlineWidth and _OutlineDepthOffset.
    static ShaderPass ToonOutlinePass();
};

}  // namespace Engine
