#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/render/gl/EglHeadlessContext.h"

namespace Engine {

std::unique_ptr<EglHeadlessContext> EglHeadlessContext::Create(int, int) {
    return nullptr;
}
EglHeadlessContext::~EglHeadlessContext() = default;
bool EglHeadlessContext::MakeCurrent() {
    return false;
}
void EglHeadlessContext::Resize(int width, int height) {
    _width = width;
    _height = height;
}
std::vector<uint8_t> EglHeadlessContext::ReadPixels() const {
    return {};
}
void EglHeadlessContext::MakeFramebuffer() {}
void EglHeadlessContext::FreeFramebuffer() {}

}  // namespace Engine
