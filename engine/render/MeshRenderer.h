#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

// Draws the mesh of its object's MeshFilter with its materials.
class MeshRenderer : public Renderer {
public:
    static void RegisterMembers(TypeInfo<MeshRenderer>& t);

    std::shared_ptr<Mesh> meshToDraw() const override;
};

}  // namespace Engine
