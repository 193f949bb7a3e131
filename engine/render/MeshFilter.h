/*
 * Keeps a shared reference to one mesh, or null.
 */
#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace Engine {

class Mesh;

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    static void RegisterMembers(TypeInfo<MeshFilter>& t);

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    // Same pointer as sharedMesh(): no per-object copy is made, so editing the mesh changes it for
    // every other holder too.
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace Engine
