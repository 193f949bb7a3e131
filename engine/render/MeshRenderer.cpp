/*
 * Looks up the MeshFilter on each call, so a swapped mesh is picked up at once; without a filter
 * the result is null, which RenderList::Build skips.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::RegisterMembers(TypeInfo<MeshRenderer>& t) {
    t.Inherit<Renderer>();
}

std::shared_ptr<Mesh> MeshRenderer::meshToDraw() const {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

}  // namespace Engine
