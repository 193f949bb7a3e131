#pragma once

namespace Pawmark::Components {

// The cats' look, registered with the engine's shader registry as "BFD/Toon Shader": the base
// texture tinted by the base colour, two pattern masks painted in their colours on top, soft ramp
// lighting and a dark inverted-hull outline. Eyes and accessories use it too (their texture in
// "_DiffTex").
class CatToonShader {
public:
    static constexpr const char* kName = "BFD/Toon Shader";
    // Registers the shader (again: replaces it). Safe to call more than once.
    static void Register();
};

}  // namespace Pawmark::Components
