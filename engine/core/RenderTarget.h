#pragma once

namespace Engine {

// Something a camera can draw into instead of the screen. The renderer's render textures derive
// from it; the core only needs the size.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace Engine
