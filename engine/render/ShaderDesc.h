#pragma once

#include <string>
#include <vector>

#include "engine/render/ShaderPass.h"
#include "engine/render/ShaderProperty.h"

namespace Engine {

// Everything Shader::Register needs: a name ("Engine/Toon", "Pawmark/Cat"), the properties
// materials may set, the passes drawn in order, and the queue that orders it among others.
struct ShaderDesc {
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    std::string name;
    std::vector<ShaderProperty> properties;
    std::vector<ShaderPass> passes;
    int renderQueue = kGeometryQueue;
};

}  // namespace Engine
