/*
 * Supplies the mesh and the bone matrices for skinned drawing, one matrix per bindpose, computed
 * from the bones' current transforms.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Mesh.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::RegisterMembers(TypeInfo<SkinnedMeshRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("mesh", &SkinnedMeshRenderer::_mesh)
        .Field("bones", &SkinnedMeshRenderer::_bones)
        .Field("rootBone", &SkinnedMeshRenderer::_rootBone);
}

void SkinnedMeshRenderer::ComputeBonePalette(std::vector<Matrix4x4>& out) const {
    out.clear();
    if (!_mesh) return;
    const auto& bindposes = _mesh->bindposes();
    out.reserve(bindposes.size());
    // Carries vertices from mesh space to world unbent.
    Matrix4x4 fallback = transform().localToWorldMatrix();
    for (size_t i = 0; i < bindposes.size(); ++i) {
        // Three bindposes with two bones give the third the fallback; surplus bones are ignored.
        GameObject* bone = i < _bones.size() ? _bones[i].Get() : nullptr;
        out.push_back(bone ? bone->transform().localToWorldMatrix() * bindposes[i] : fallback);
    }
}

const std::vector<Matrix4x4>* SkinnedMeshRenderer::bonePalette() const {
    // Without bindposes the renderer counts as rigid.
    if (!_mesh || _mesh->bindposes().empty()) return nullptr;
    ComputeBonePalette(_palette);
    // The list is reused, so the next call overwrites what an earlier caller still points to.
    return &_palette;
}

}  // namespace Engine
