/*
 * Serves text measures and glyph bitmaps for named fonts. Each request first resolves the name to
 * a FontFace through FaceFor, which caches answers by name, while OpenFile owns the faces by file
 * path. Measures then go straight to the face; glyph requests go through Find, which renders a
 * missing glyph once, places it in the atlas and remembers the result. Create must succeed before
 * use, since it opens the default face that FaceFor falls back to.
 */
#include "engine/text/ft/FreeTypeTextBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/text/ft/FontFace.h"
#include "engine/text/ft/FontLocator.h"

namespace Engine {

namespace {
// Characters that never draw anything of their own.
bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x200B || c == 0xFEFF;
}
}  // namespace

std::shared_ptr<FreeTypeTextBackend> FreeTypeTextBackend::Create(int atlasPageSize, int atlasPages) {
    std::shared_ptr<FreeTypeTextBackend> backend(new FreeTypeTextBackend(atlasPageSize, atlasPages));
    if (FT_Init_FreeType(&backend->_library) != 0) {
        // Cleared so that the destructor, which runs on this return, does not shut down a library
        // that never started.
        backend->_library = nullptr;
        Debug::LogError("Text: FreeType did not start; labels keep approximate measures and are not drawn");
        return nullptr;
    }
    const std::string file = FontLocator::FindFile(FontLocator::FaceFor("NanumGothic"));
    if (file.empty()) {
        Debug::LogError(
            "Text: NanumGothic is not installed (Debian package fonts-nanum); labels are not drawn");
        return nullptr;
    }
    backend->_default = backend->OpenFile(file);
    if (!backend->_default) return nullptr;
    return backend;
}

FreeTypeTextBackend::FreeTypeTextBackend(int atlasPageSize, int atlasPages)
    : _atlas(atlasPageSize, atlasPages) {}

FreeTypeTextBackend::~FreeTypeTextBackend() {
    _byName.clear();
    _byFile.clear();  // faces go before the library that made them
    if (_library) FT_Done_FreeType(_library);
}

// Names that lead to the same path share one face. A failed open is not stored here, but FaceFor
// remembers the fallback it chose for the name.
FontFace* FreeTypeTextBackend::OpenFile(const std::string& file) {
    auto found = _byFile.find(file);
    if (found != _byFile.end()) return found->second.get();
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Open(_library, file, &error);
    if (!face) {
        Debug::LogError("Text: " + error);
        return nullptr;
    }
    return _byFile.emplace(file, std::move(face)).first->second.get();
}

FontFace& FreeTypeTextBackend::FaceFor(std::string_view font) {
    // Labels ask for one font many times in a row: the last answer is kept without a map lookup.
    if (_lastFace && font == _lastName) return *_lastFace;
    // Raw pointers in the name map stay valid because faces are owned by _byFile, which is cleared
    // only in the destructor.
    auto found = _byName.find(std::string(font));
    if (found != _byName.end()) {
        _lastName = found->first;
        _lastFace = found->second;
        return *found->second;
    }
    FontFace* face = nullptr;
    // A font under the resource root wins over a system face of the same name; if it is absent or
    // does not open, the system lookup below still runs.
    if (const std::string shipped = FontLocator::FindResourceFile(font); !shipped.empty())
        face = OpenFile(shipped);
    if (!face) {
        bool known = false;
        const FontLocator::Face wanted = FontLocator::FaceFor(font, &known);
        if (!known && !font.empty())
            Debug::Log("Text: no font named \"" + std::string(font) + "\"; drawing it in NanumGothic");
        const std::string file = FontLocator::FindFile(wanted);
        if (!file.empty()) face = OpenFile(file);
        if (!face && known)
            Debug::Log("Text: " + wanted.fileName + " is not installed; drawing \"" + std::string(font) +
                       "\" in NanumGothic");
    }
    if (!face) face = _default;
    // The fallback is stored too, so a name that cannot be resolved is searched for and logged
    // once, not on every label.
    _byName.emplace(std::string(font), face);
    _lastName = std::string(font);
    _lastFace = face;
    return *face;
}

std::string FreeTypeTextBackend::FileFor(std::string_view font) {
    return FaceFor(font).file();
}

FontLineMetrics FreeTypeTextBackend::LineMetrics(std::string_view font, float size) {
    return FaceFor(font).LineMetrics(size);
}

float FreeTypeTextBackend::Advance(std::string_view font, float size, char32_t codepoint) {
    if (IsInvisible(codepoint)) return 0.0f;
    return FaceFor(font).Advance(size, codepoint);
}

float FreeTypeTextBackend::Kerning(std::string_view font, float size, char32_t left, char32_t right) {
    if (IsInvisible(left) || IsInvisible(right)) return 0.0f;
    return FaceFor(font).Kerning(size, left, right);
}

const Glyph* FreeTypeTextBackend::GetGlyph(std::string_view font, int pixelSize, char32_t codepoint) {
    return Find(font, pixelSize, codepoint, 0);
}

const Glyph* FreeTypeTextBackend::GetOutlineGlyph(std::string_view font, int pixelSize, char32_t codepoint,
                                                  int outline) {
    // The lower bound of 1 keeps outline glyphs apart from plain ones, which Find marks with
    // outline 0.
    return Find(font, pixelSize, codepoint, std::clamp(outline, 1, kMaxOutline));
}

const Glyph* FreeTypeTextBackend::Find(std::string_view font, int pixelSize, char32_t codepoint,
                                       int outline) {
    if (IsInvisible(codepoint) || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    FontFace& face = FaceFor(font);
    const uint32_t index = face.GlyphIndex(codepoint);
    // Packs three values without overlap: the glyph index in bits 0 to 31, the pixel size from bit
    // 32 and the outline from bit 42. The size has ten bits, enough for kMaxPixelSize (512 needs
    // exactly ten); raising that limit past 1023 would run into the outline bits. Size 32 with
    // outline 2 gives (2 << 42) | (32 << 32) | index.
    const uint64_t key =
        (static_cast<uint64_t>(outline) << 42) | (static_cast<uint64_t>(pixelSize) << 32) | index;
    auto& glyphs = _glyphs[&face];
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        Glyph glyph;
        // Index 0 is the font's missing-glyph box, which is still rendered and drawn.
        glyph.found = index != 0;
        glyph.rasterSize = pixelSize;
        FontFace::Bitmap bitmap;
        if (face.Render(index, pixelSize, outline, bitmap)) {
            glyph.bearingX = static_cast<float>(bitmap.left);
            glyph.bearingY = static_cast<float>(bitmap.top);
            if (bitmap.width > 0 && bitmap.rows > 0) {
                // The bitmap's buffer is valid only until the face's next Render, so it goes to
                // the atlas right away.
                auto at = _atlas.Add(bitmap.width, bitmap.rows, bitmap.buffer, bitmap.pitch);
                if (at) {
                    glyph.location = *at;
                } else if (!_atlasFullLogged) {
                    _atlasFullLogged = true;
                    Debug::LogError("Text: the glyph atlas is full; further new glyphs are not drawn");
                }
            }
        }
        // Stored even when rendering failed, the bitmap was empty or the atlas was full, so such a
        // glyph is not tried again on every request.
        found = glyphs.emplace(key, glyph).first;
    }
    // An empty location means there is nothing to draw. The returned pointer survives later
    // insertions, because unordered_map does not move its elements when it grows.
    return found->second.location.width > 0 ? &found->second : nullptr;
}

}  // namespace Engine
