#include "engine/render/gl/HeadlessRenderer.h"

#include "engine/render/Texture2D.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int, int) {
    return nullptr;
}
HeadlessRenderer::~HeadlessRenderer() = default;
int HeadlessRenderer::width() const {
    return _context->width();
}
int HeadlessRenderer::height() const {
    return _context->height();
}
void HeadlessRenderer::RenderFrame() {}
std::shared_ptr<Texture2D> HeadlessRenderer::Capture() const {
    return nullptr;
}
bool HeadlessRenderer::WritePng(const std::string&) const {
    return false;
}
bool HeadlessRenderer::RenderToPng(int, int, const std::string&) {
    return false;
}

}  // namespace Engine
