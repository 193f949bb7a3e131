#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

// Draws through OpenGL 3.3 core into whatever context is current when it is made and used (a
// window's default framebuffer, or the framebuffer of an EglHeadlessContext). GPU copies of meshes,
// textures and shaders are made at first use, refreshed when their version changes and freed when
// the asset goes. Create it with the context current; destroy it with the same context current.
class GLRenderBackend : public RenderBackend {
public:
    // Null (and a log line) when no usable GL context is current.
    static std::shared_ptr<GLRenderBackend> Create();
    ~GLRenderBackend() override;

    std::string_view name() const override { return "gl"; }
    void RenderFrame() override;
    void RenderCamera(Camera& camera) override;
    std::vector<uint8_t> ReadRenderTexture(const RenderTexture& texture) override;
    RenderStats stats() const override;

    // The framebuffer that counts as the screen (0: the window's). The headless context sets its own.
    void SetScreenFramebuffer(unsigned int framebuffer);
    // True on an OpenGL ES context (shaders get "#version 300 es").
    bool isGles() const;
    // GPU copies held now (meshes, textures and render textures, compiled shader passes).
    size_t gpuMeshCount() const;
    size_t gpuTextureCount() const;
    size_t gpuProgramCount() const;

    struct Impl;

private:
    GLRenderBackend();
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
