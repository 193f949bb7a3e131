#pragma once

#include <memory>
#include <vector>

namespace Engine {

class Material;
class Mesh;

// What a node draws: a mesh (one submesh per glTF primitive), one material per submesh and, for a
// skinned mesh, the skin whose joints move it (-1: a rigid mesh).
struct ModelMeshPart {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    int skin = -1;
};

}  // namespace Engine
