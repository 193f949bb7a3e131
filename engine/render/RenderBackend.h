#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/RenderStats.h"

namespace Engine {

class Camera;
class RenderTexture;

// Where cameras and the overlay are drawn. The null backend is installed until the application
// installs a real one (engine/render/gl); installing one also makes Camera::Render go through it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    // One whole frame at the screen's size: every enabled camera on an active object by depth
    // (those with a target texture into it), then the overlay batches.
    virtual void RenderFrame() = 0;
    // One camera now, into its target texture or the screen (Camera::Render, render on demand).
    virtual void RenderCamera(Camera& camera) = 0;
    // RGBA bytes of what was drawn into the texture, bottom row first; empty when nothing can be read.
    virtual std::vector<uint8_t> ReadRenderTexture(const RenderTexture& texture) = 0;
    // Counts of the last RenderFrame (or RenderCamera outside a frame).
    virtual RenderStats stats() const = 0;

    static std::shared_ptr<RenderBackend> Current();
    // Null puts the null backend back.
    static void SetCurrent(std::shared_ptr<RenderBackend> backend);
};

}  // namespace Engine
