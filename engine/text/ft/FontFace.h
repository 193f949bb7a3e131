#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/TextBackend.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_GlyphSlotRec_;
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
    // Loads and renders a glyph at a pixel size into FreeType's slot; null when that fails.
    FT_GlyphSlotRec_* Render(uint32_t glyph, int pixelSize);

private:
    FontFace() = default;
    float Scale(float size) const { return size / static_cast<float>(_unitsPerEm); }

    std::string _file;
    FT_FaceRec_* _face = nullptr;
    hb_font_t* _font = nullptr;
    hb_buffer_t* _buffer = nullptr;
    int _unitsPerEm = 1000;
    int _pixelSize = 0;
    bool _hasPositioning = false;
    // Pair adjustments in font units, by (left << 32 | right).
    std::unordered_map<uint64_t, int32_t> _kerning;
};

}  // namespace Engine
