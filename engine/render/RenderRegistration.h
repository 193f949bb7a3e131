#pragma once

namespace Engine {

// Makes the rendering library usable from templates and Resources: registers the components
// (MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light), the ".png" texture loader, the ".mat.json"
// material loader and the built-in shaders. Call once at start-up (safe to call again); a static
// library would otherwise drop the registrations nothing references.
class RenderRegistration {
public:
    static void RegisterAll();
};

}  // namespace Engine
