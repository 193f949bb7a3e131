#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/BlendMode.h"

namespace Engine {

class Texture;

// A 2D vertex of the overlay: position in screen pixels from the bottom left, texture coordinate
// (0, 0 = the texture's bottom left), colour multiplied with the texture.
struct OverlayVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

// One draw call of the overlay: triangles over the whole screen, after every camera.
struct OverlayBatch {
    // Null draws with white.
    std::shared_ptr<Texture> texture;
    // Opaque draws like Alpha here.
    BlendMode blend = BlendMode::Alpha;
    // The texture is an R8 coverage atlas (glyphs): the colour comes from the vertices, the
    // texture gives the alpha.
    bool alphaOnly = false;
    std::vector<OverlayVertex> vertices;
    // Triangles; the 32-bit list is used when it is not empty, else the 16-bit one.
    std::vector<uint16_t> indices16;
    std::vector<uint32_t> indices32;
    // Only pixels inside clipRect (screen pixels) are drawn; with softness > 0 the alpha fades to 0
    // over that many pixels inside each edge (x: left/right, y: bottom/top).
    bool clipped = false;
    Rect clipRect;
    Vector2 clipSoftness;
    // Screen rectangles (whole pixels, inside what the batch draws and its clip) where every pixel
    // it draws comes out fully opaque: nothing drawn before it there can show, so the backend spares
    // drawing that (the cameras' scene, earlier batches). Leave empty when unsure.
    std::vector<Rect> opaqueRects;

    size_t indexCount() const { return indices32.empty() ? indices16.size() : indices32.size(); }
};

}  // namespace Engine
