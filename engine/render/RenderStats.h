#pragma once

#include <cstddef>

namespace Engine {

// What the backend drew in the last frame (or the last camera rendered on demand).
struct RenderStats {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t cameras = 0;
    size_t overlayBatches = 0;
    // Skinned renderers whose vertices were skinned anew (once per renderer and pose, however many
    // passes and cameras draw them).
    size_t skinnedMeshes = 0;
};

}  // namespace Engine
