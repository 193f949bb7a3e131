/*
 * Holds the size and depth of a drawable texture and leaves reading its pixels to the current
 * backend.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : _width(std::max(1, width)), _height(std::max(1, height)), _depthBits(depthBits) {
    // The base class starts with Repeat; Clamp keeps samples past one edge from wrapping to the
    // opposite one.
    SetWrapMode(TextureWrapMode::Clamp);
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so SetSize(0, 0) on a 1 x 1 texture changes nothing and skips
    // Touch.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    Touch();
}

std::vector<uint8_t> RenderTexture::ReadPixelsRGBA() const {
    return RenderBackend::Current()->ReadRenderTexture(*this);
}

std::shared_ptr<Texture2D> RenderTexture::ReadPixels() const {
    auto bytes = ReadPixelsRGBA();
    // Four bytes per pixel: 64 x 32 needs 8192. An empty or partial read ends here as null.
    if (bytes.size() != static_cast<size_t>(_width) * _height * 4) return nullptr;
    auto texture = std::make_shared<Texture2D>(_width, _height);
    texture->LoadRawTextureData(bytes);
    return texture;
}

}  // namespace Engine
