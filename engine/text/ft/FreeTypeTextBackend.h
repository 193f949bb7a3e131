#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/TextBackend.h"

struct FT_LibraryRec_;

namespace Engine {

class FontFace;

// Fonts through FreeType (glyph bitmaps) and HarfBuzz (advances, line measures, kerning): NanumGothic
// and NanumSquareRound with their bold faces from Debian's fonts-nanum, found through fontconfig
// (see FontLocator). An unknown name draws in NanumGothic, with one log line per name. Glyphs are
// cached per face, pixel size and glyph in one atlas.
class FreeTypeTextBackend : public TextBackend {
public:
    // Null, with a log line, when FreeType does not start or NanumGothic is not installed.
    static std::shared_ptr<FreeTypeTextBackend> Create(int atlasPageSize = 1024, int atlasPages = 8);
    ~FreeTypeTextBackend() override;

    std::string_view name() const override { return "freetype"; }
    bool hasFonts() const override { return true; }
    FontLineMetrics LineMetrics(std::string_view font, float size) override;
    float Advance(std::string_view font, float size, char32_t codepoint) override;
    float Kerning(std::string_view font, float size, char32_t left, char32_t right) override;
    const Glyph* GetGlyph(std::string_view font, int pixelSize, char32_t codepoint) override;
    const Glyph* GetOutlineGlyph(std::string_view font, int pixelSize, char32_t codepoint,
                                 int outline) override;
    const GlyphAtlas& atlas() const override { return _atlas; }

    // The file a font name is drawn from (for logs and tests).
    std::string FileFor(std::string_view font);

private:
    FreeTypeTextBackend(int atlasPageSize, int atlasPages);
    FontFace& FaceFor(std::string_view font);
    const Glyph* Find(std::string_view font, int pixelSize, char32_t codepoint, int outline);

    static constexpr int kMaxPixelSize = 512;
    static constexpr int kMaxOutline = 32;
    FontFace* OpenFile(const std::string& file);

    FT_LibraryRec_* _library = nullptr;
    FontFace* _default = nullptr;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> _byFile;
    std::unordered_map<std::string, FontFace*> _byName;
    std::string _lastName;
    FontFace* _lastFace = nullptr;
    // By face, pixel size and glyph index; a glyph with nothing to draw is kept with an empty box.
    std::unordered_map<const FontFace*, std::unordered_map<uint64_t, Glyph>> _glyphs;
    GlyphAtlas _atlas;
    bool _atlasFullLogged = false;
};

}  // namespace Engine
