#pragma once

namespace Engine {

// Makes ParticleSystem and ParticleSystemRenderer known to templates and registers the particle
// shaders. Call once at start-up (again is harmless): a static library drops registrations that
// nothing references.
class ParticleRegistration {
public:
    static void RegisterAll();
};

}  // namespace Engine
