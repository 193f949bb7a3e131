#pragma once

#include <cstddef>

namespace Engine {

// What the backend drew in the last frame (or the last camera rendered on demand).
struct RenderStats {
    size_t drawCalls = 0;
    size_t triangles = 0;
    size_t cameras = 0;
    size_t overlayBatches = 0;
};

}  // namespace Engine
