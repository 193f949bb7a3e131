#pragma once

namespace Engine {

// The engine's own shaders: "Unlit/Texture", "Unlit/Color", "Standard" (lit, _MainTex and _Color)
// and "Engine/Toon" (ramp lighting, inverted-hull outline). Shader::Find registers them on first use.
class BuiltinShaders {
public:
    static void RegisterAll();
};

}  // namespace Engine
