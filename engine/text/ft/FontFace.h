#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/TextBackend.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphRec_;
struct FT_StrokerRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace Engine {

// One font file: FreeType rasterises its glyphs, HarfBuzz answers measures and pair kerning in font
// units (unhinted, so measures scale linearly with the size).
class FontFace {
public:
    // Null, with the reason in `error`, when the file cannot be read as a font.
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, const std::string& file,
                                          std::string* error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& file() const { return _file; }
    FontLineMetrics LineMetrics(float size) const;
    // 0 (the missing-glyph box) when the font has no glyph for the character.
    uint32_t GlyphIndex(char32_t codepoint) const;
    float Advance(float size, char32_t codepoint) const;
    float Kerning(float size, char32_t left, char32_t right);
    // A rendered coverage bitmap (rows `pitch` bytes apart from the top) and its offset from the pen:
    // `left` pixels right, `top` pixels above the baseline.
    struct Bitmap {
        int width = 0;
        int rows = 0;
        int pitch = 0;
        const uint8_t* buffer = nullptr;
        int left = 0;
        int top = 0;
    };
    // Renders a glyph at a pixel size; with `outline` > 0, the glyph grown by a round stroke of that
    // many pixels (an outline to draw under it). The bitmap stays valid until the next Render.
    // False when FreeType cannot render it.
    bool Render(uint32_t glyph, int pixelSize, int outline, Bitmap& out);

private:
    FontFace() = default;
    float Scale(float size) const { return size / static_cast<float>(_unitsPerEm); }

    std::string _file;
    FT_LibraryRec_* _library = nullptr;
    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    FT_GlyphRec_* _stroked = nullptr;  // the last outline bitmap
    hb_font_t* _font = nullptr;
    hb_buffer_t* _buffer = nullptr;
    int _unitsPerEm = 1000;
    int _pixelSize = 0;
    bool _hasPositioning = false;
    // Pair adjustments in font units, by (left << 32 | right).
    std::unordered_map<uint64_t, int32_t> _kerning;
};

}  // namespace Engine
