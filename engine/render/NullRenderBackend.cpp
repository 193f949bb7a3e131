/*
 * Counts the work of a frame without drawing it. Cameras go through RenderList::Build and overlays
 * through Overlay::Collect, and both add to _stats, which is reset at the start of each render
 * call.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderList.h"
#include "engine/render/Shader.h"

namespace Engine {

namespace {
void Count(const Camera& camera, RenderStats& stats) {
    std::vector<DrawItem> items;
    RenderList::Build(camera, items);
    for (const DrawItem& item : items) {
        // Build leaves out items without a material or shader, so no null check is needed. Two
        // passes over 300 indices count as 2 draw calls and 200 triangles.
        size_t passes = item.material->shader()->passes().size();
        stats.drawCalls += passes;
        stats.triangles += passes * (item.mesh->GetTriangles(item.submesh).size() / 3);
    }
    ++stats.cameras;
}
}  // namespace

void NullRenderBackend::RenderFrame() {
    _stats = {};
    for (Camera* camera : RenderList::FrameCameras()) Count(*camera, _stats);
    std::vector<OverlayBatch> batches;
    Overlay::Collect(batches);
    for (const OverlayBatch& b : batches) {
        if (b.indexCount() == 0) continue;
        ++_stats.overlayBatches;
        ++_stats.drawCalls;
        _stats.triangles += b.indexCount() / 3;
    }
}

void NullRenderBackend::RenderCamera(Camera& camera) {
    _stats = {};
    Count(camera, _stats);
}

}  // namespace Engine
