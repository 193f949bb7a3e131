#pragma once

#include <memory>
#include <string_view>

#include "engine/text/GlyphAtlas.h"

namespace Engine {

// The vertical measures of a font at a size, in pixels: the ascender above the baseline, the
// descender below it (negative) and the height of one line (ascender - descender).
struct FontLineMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

// One glyph rasterised at a pixel size and packed into the glyph atlas.
struct Glyph {
    // False for a character the font lacks: the bitmap is the font's missing-glyph box.
    bool found = true;
    int rasterSize = 0;
    GlyphAtlas::Location location;
    // The bitmap's left edge right of the pen and its top edge above the baseline, in raster pixels.
    float bearingX = 0.0f;
    float bearingY = 0.0f;
};

// Fonts by name: measures for layout and glyph bitmaps for drawing. Font names are what labels
// carry ("Fonts/NanumGothic", "NanumSquareRound", "NanumGothicBold"); a backend maps each to a
// face. Measures are unhinted, so that a label laid out at one size and drawn at another scale
// agrees with itself. The null backend has no fonts; the toolkit then keeps its fixed-advance
// approximation. Used from the main thread.
class TextBackend {
public:
    virtual ~TextBackend() = default;

    virtual std::string_view name() const = 0;
    // False for the null backend (no font at all).
    virtual bool hasFonts() const = 0;

    virtual FontLineMetrics LineMetrics(std::string_view font, float size) = 0;
    // The pen advance of a character, in pixels at `size`.
    virtual float Advance(std::string_view font, float size, char32_t codepoint) = 0;
    // The pair adjustment between two neighbouring characters (negative pulls them together).
    virtual float Kerning(std::string_view font, float size, char32_t left, char32_t right) = 0;
    // The glyph of a character rasterised at `pixelSize`; null when there is nothing to draw (a
    // space, a control character, a full atlas, no fonts).
    virtual const Glyph* GetGlyph(std::string_view font, int pixelSize, char32_t codepoint) = 0;
    // The glyph grown by a round stroke of `outline` pixels, to draw under the glyph as its outline;
    // null when there is nothing to draw or the backend cannot stroke (then draw copies around it).
    virtual const Glyph* GetOutlineGlyph(std::string_view, int, char32_t, int) { return nullptr; }
    // Where glyph bitmaps live; GetGlyph may add to it.
    virtual const GlyphAtlas& atlas() const = 0;

    // The backend in use (the null backend until one is installed).
    static std::shared_ptr<TextBackend> Current();
    // Null puts the null backend back.
    static void SetCurrent(std::shared_ptr<TextBackend> backend);
};

}  // namespace Engine
