#pragma once

namespace Engine {

// The particle shaders: "Particles/Additive" and "Particles/Alpha Blended", both _MainTex times the
// vertex colour (times _TintColor), drawn in the transparent queue without depth writes or culling.
class ParticleShaders {
public:
    static constexpr const char* kAdditive = "Particles/Additive";
    static constexpr const char* kAlphaBlended = "Particles/Alpha Blended";

    // Registers whichever of the two is missing.
    static void RegisterAll();
};

}  // namespace Engine
