/*
 * Installs a GL backend that draws off screen into the engine's global state, and takes it out
 * again on destruction. Create saves the previous backend and screen size, and the destructor
 * restores them. Drawing, waiting and capturing first make the context current, so other GL
 * contexts may be used in between. WritePng encodes what Capture reads back.
 */
#include "engine/render/gl/HeadlessRenderer.h"

#include <epoxy/gl.h>

#include <string_view>

#include "engine/base/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height, bool gles) {
    std::unique_ptr<HeadlessRenderer> self(new HeadlessRenderer());
    self->_context = EglHeadlessContext::Create(
        width, height, gles ? EglHeadlessContext::Api::Gles30 : EglHeadlessContext::Api::DesktopGL33);
    if (!self->_context) return nullptr;
    // Comes after the context because the backend needs a current one. If it fails, the destructor
    // finds no backend and leaves the global state alone.
    self->_backend = GLRenderBackend::Create();
    if (!self->_backend) return nullptr;
    self->_backend->SetScreenFramebuffer(self->_context->framebuffer());
    // Saved after the last failure exit and before the two setters below overwrite them.
    self->_previous = RenderBackend::Current();
    self->_previousScreenWidth = Screen::width();
    self->_previousScreenHeight = Screen::height();
    Screen::SetSize(self->_context->width(), self->_context->height());
    RenderBackend::SetCurrent(self->_backend);
    return self;
}

HeadlessRenderer::~HeadlessRenderer() {
    if (!_backend) return;
    // If another backend has been installed since, it and its screen size stay in place.
    if (RenderBackend::Current() == _backend) {
        RenderBackend::SetCurrent(_previous);
        Screen::SetSize(_previousScreenWidth, _previousScreenHeight);
    }
    // GL delete calls act on the current context, which may be a different one by now.
    _context->MakeCurrent();
    _backend.reset();  // frees its GPU objects while the context is still there
}

int HeadlessRenderer::width() const {
    return _context->width();
}
int HeadlessRenderer::height() const {
    return _context->height();
}

void HeadlessRenderer::RenderFrame() {
    _context->MakeCurrent();
    _backend->RenderFrame();
}

void HeadlessRenderer::Finish() const {
    _context->MakeCurrent();
    glFinish();
}

std::shared_ptr<Texture2D> HeadlessRenderer::Capture() const {
    _context->MakeCurrent();
    auto texture = std::make_shared<Texture2D>(_context->width(), _context->height());
    texture->LoadRawTextureData(_context->ReadPixels());
    return texture;
}

bool HeadlessRenderer::WritePng(const std::string& file) const {
    std::vector<uint8_t> png = Capture()->EncodeToPNG();
    // An empty encoding counts as a failure, so no empty file is written.
    if (png.empty() ||
        !Files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                            0644)) {
        Debug::LogError("HeadlessRenderer: cannot write " + file);
        return false;
    }
    return true;
}

// Uses desktop GL. The renderer dies on return, which puts the previous backend and screen size
// back whether or not the write succeeded.
bool HeadlessRenderer::RenderToPng(int width, int height, const std::string& file) {
    auto renderer = Create(width, height);
    if (!renderer) return false;
    renderer->RenderFrame();
    return renderer->WritePng(file);
}

}  // namespace Engine
