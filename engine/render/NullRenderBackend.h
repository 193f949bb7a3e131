#pragma once

#include "engine/render/RenderBackend.h"

namespace Engine {

// Draws nothing, for headless runs and unit tests. It still calls each visible renderer's
// OnWillRenderObject and asks the overlay sources for their batches, so code that builds geometry
// per frame runs the same way it would on a real backend, and counts what it would have drawn.
class NullRenderBackend : public RenderBackend {
public:
    std::string_view name() const override { return "null"; }
    void RenderFrame() override;
    void RenderCamera(Camera& camera) override;
    std::vector<uint8_t> ReadRenderTexture(const RenderTexture&) override { return {}; }
    RenderStats stats() const override { return _stats; }

private:
    RenderStats _stats;
};

}  // namespace Engine
