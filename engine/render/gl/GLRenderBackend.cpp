#include <epoxy/gl.h>

#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {

struct GLRenderBackend::Impl {
    unsigned int screenFramebuffer = 0;
    RenderStats stats;
};

GLRenderBackend::GLRenderBackend() : _impl(std::make_unique<Impl>()) {}
GLRenderBackend::~GLRenderBackend() = default;
std::shared_ptr<GLRenderBackend> GLRenderBackend::Create() {
    return std::shared_ptr<GLRenderBackend>(new GLRenderBackend());
}
void GLRenderBackend::RenderFrame() {}
void GLRenderBackend::RenderCamera(Camera&) {}
std::vector<uint8_t> GLRenderBackend::ReadRenderTexture(const RenderTexture&) {
    return {};
}
RenderStats GLRenderBackend::stats() const {
    return _impl->stats;
}
void GLRenderBackend::SetScreenFramebuffer(unsigned int framebuffer) {
    _impl->screenFramebuffer = framebuffer;
}
bool GLRenderBackend::isGles() const {
    return !epoxy_is_desktop_gl();
}

}  // namespace Engine
