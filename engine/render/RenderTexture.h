#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RenderTarget.h"
#include "engine/render/Texture.h"

namespace Engine {

class Texture2D;

// A texture that cameras draw into (Camera::SetTargetTexture) and materials or the overlay can then
// sample. Its pixels live on the GPU; ReadPixels brings them back after the backend drew it.
class RenderTexture : public Texture, public RenderTarget {
public:
    // depthBits 0 (no depth buffer), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const override { return _width; }
    int height() const override { return _height; }
    int depth() const { return _depthBits; }
    // Changes the size; the GPU copy is remade at its next use.
    void SetSize(int width, int height);

    // RGBA bytes, bottom row first, through the current backend; empty when the backend cannot
    // read (the null backend gives what was drawn: nothing, so empty).
    std::vector<uint8_t> ReadPixelsRGBA() const;
    // The same as a Texture2D (null when nothing could be read).
    std::shared_ptr<Texture2D> ReadPixels() const;

private:
    int _width;
    int _height;
    int _depthBits;
};

}  // namespace Engine
