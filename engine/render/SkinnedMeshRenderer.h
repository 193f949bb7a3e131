#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a mesh deformed by bones: each vertex follows up to four bone objects by its weights.
// Bones are objects in the order of the mesh's bindposes; the vertices of a missing (destroyed)
// bone stay in their bind pose, carried by the renderer's own transform. Template fields: "mesh" (resource
// path), "bones" (list of object paths), "rootBone" (object path), plus the Renderer's.
class SkinnedMeshRenderer : public Renderer {
public:
    static void RegisterMembers(TypeInfo<SkinnedMeshRenderer>& t);

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::vector<Ref<GameObject>>& bones() const { return _bones; }
    void SetBones(std::vector<Ref<GameObject>> bones) { _bones = std::move(bones); }
    GameObject* rootBone() const { return _rootBone.Get(); }
    void SetRootBone(GameObject* bone) { _rootBone = bone; }

    std::shared_ptr<Mesh> meshToDraw() const override { return _mesh; }
    // Recomputed on each call: bone world matrix * bindpose, per bone.
    const std::vector<Matrix4x4>* bonePalette() const override;
    // The same palette into a caller's list (tests, CPU skinning).
    void ComputeBonePalette(std::vector<Matrix4x4>& out) const;

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Ref<GameObject>> _bones;
    Ref<GameObject> _rootBone;
    mutable std::vector<Matrix4x4> _palette;
};

}  // namespace Engine
