/*
 * Reads one font file through two libraries: HarfBuzz for measures and FreeType for bitmaps.
 * HarfBuzz is scaled to the font's units per em, so its results are in font units until Scale
 * turns them into pixels. Kerning and Render keep state between calls: a cache of pair
 * adjustments, the pixel size last set, and the last outline glyph.
 */
#include "engine/text/ft/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ot.h>
#include <hb.h>

namespace Engine {

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, const std::string& file,
                                         std::string* error) {
    // Each early return destroys this partly built face, and the destructor frees just the handles
    // that were set.
    std::unique_ptr<FontFace> face(new FontFace());
    face->_file = file;
    // Borrowed, not owned: the library must outlive the face, which also uses it later to make the
    // stroker.
    face->_library = library;
    if (FT_New_Face(library, file.c_str(), 0, &face->_face) != 0) {
        if (error) *error = "FreeType cannot read " + file;
        return nullptr;
    }
    if (FT_Select_Charmap(face->_face, FT_ENCODING_UNICODE) != 0) {
        if (error) *error = file + " has no Unicode character map";
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
        if (error) *error = "HarfBuzz cannot read " + file;
        return nullptr;
    }
    hb_face_t* hbFace = hb_face_create(blob, 0);
    // HarfBuzz objects are reference counted. The face keeps the blob and the font keeps the face,
    // so these destroy calls only drop the local references.
    hb_blob_destroy(blob);
    face->_unitsPerEm = static_cast<int>(hb_face_get_upem(hbFace));
    // With neither OpenType positioning nor a kern table, Kerning can return 0 without shaping.
    face->_hasPositioning = hb_ot_layout_has_positioning(hbFace) || FT_HAS_KERNING(face->_face);
    face->_font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(face->_font, face->_unitsPerEm, face->_unitsPerEm);
    face->_buffer = hb_buffer_create();
    if (face->_unitsPerEm <= 0) {
        if (error) *error = file + " has no units per em";
        return nullptr;
    }
    return face;
}

FontFace::~FontFace() {
    if (_stroked) FT_Done_Glyph(_stroked);
    if (_stroker) FT_Stroker_Done(_stroker);
    if (_buffer) hb_buffer_destroy(_buffer);
    if (_font) hb_font_destroy(_font);
    if (_face) FT_Done_Face(_face);
}

FontLineMetrics FontFace::LineMetrics(float size) const {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(_font, &extents);
    FontLineMetrics m;
    m.ascender = static_cast<float>(extents.ascender) * Scale(size);
    // The descender is negative, so subtracting it below adds its depth: 800 and -200 units at
    // 1000 per em and size 20 give 16, -4 and a line height of 20. The font's line gap is not
    // included.
    m.descender = static_cast<float>(extents.descender) * Scale(size);
    m.lineHeight = m.ascender - m.descender;
    return m;
}

uint32_t FontFace::GlyphIndex(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph box, so Advance measures that box for a character the
    // font lacks.
    return hb_font_get_nominal_glyph(_font, codepoint, &glyph) ? glyph : 0;
}

float FontFace::Advance(float size, char32_t codepoint) const {
    return static_cast<float>(hb_font_get_glyph_h_advance(_font, GlyphIndex(codepoint))) * Scale(size);
}

float FontFace::Kerning(float size, char32_t left, char32_t right) {
    if (!_hasPositioning) return 0.0f;
    // The left character fills the high 32 bits, so "AV" and "VA" get separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | static_cast<uint64_t>(right);
    auto found = _kerning.find(key);
    if (found == _kerning.end()) {
        // Shaping the pair applies the font's kerning; what it adds to the plain advances is the pair's.
        hb_buffer_clear_contents(_buffer);
        const hb_codepoint_t pair[2] = {left, right};
        hb_buffer_add_codepoints(_buffer, pair, 2, 0, 2);
        hb_buffer_guess_segment_properties(_buffer);
        // Set after the guess, which would pick right-to-left for scripts such as Arabic and
        // reverse the pair.
        hb_buffer_set_direction(_buffer, HB_DIRECTION_LTR);
        hb_shape(_font, _buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(_buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(_buffer, nullptr);
        int32_t adjust = 0;
        // A ligature or a split changes the glyph count, and the adjustment then stays 0.
        // Otherwise, shaped advances of 560 + 600 against plain ones of 600 + 600 give -40.
        if (count == 2) {
            adjust = pos[0].x_advance + pos[1].x_advance -
                     hb_font_get_glyph_h_advance(_font, info[0].codepoint) -
                     hb_font_get_glyph_h_advance(_font, info[1].codepoint);
        }
        // Stored in font units, so one entry serves every size; zero results are cached too.
        found = _kerning.emplace(key, adjust).first;
    }
    return static_cast<float>(found->second) * Scale(size);
}

// The buffer in `out` is FreeType's memory, in the glyph slot or in _stroked. Copy it before the
// next Render on this face, which may overwrite or free it.
bool FontFace::Render(uint32_t glyph, int pixelSize, int outline, Bitmap& out) {
    if (pixelSize != _pixelSize) {
        if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        // Recorded only on success, so a failed size is tried again next time.
        _pixelSize = pixelSize;
    }
    if (_stroked) {
        FT_Done_Glyph(_stroked);
        _stroked = nullptr;
    }
    const auto take = [&out](const FT_Bitmap& bitmap, int left, int top) {
        // Only 8-bit coverage is accepted, not monochrome or colour bitmaps. An empty bitmap, such
        // as a space, passes in whatever mode it has.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0) return false;
        out = Bitmap{static_cast<int>(bitmap.width),
                     static_cast<int>(bitmap.rows),
                     bitmap.pitch,
                     bitmap.buffer,
                     left,
                     top};
        return true;
    };
    if (outline <= 0) {
        // Light hinting snaps only vertically, so glyph shapes keep the unhinted advances they are placed by.
        if (FT_Load_Glyph(_face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
        return take(_face->glyph->bitmap, _face->glyph->bitmap_left, _face->glyph->bitmap_top);
    }
    if (!_stroker && FT_Stroker_New(_library, &_stroker) != 0) {
        _stroker = nullptr;
        return false;
    }
    // The radius is in 1/64 pixel: an outline of 2 becomes 128 and grows the glyph by 2 pixels on
    // each side.
    FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(outline) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // Embedded bitmaps are refused here because only an outline can be stroked.
    if (FT_Load_Glyph(_face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(_face->glyph, &shape) != 0) return false;
    // The outer border of a stroke round every contour is the glyph grown by the stroke's radius.
    if (shape->format != FT_GLYPH_FORMAT_OUTLINE || FT_Glyph_StrokeBorder(&shape, _stroker, 0, 1) != 0 ||
        FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        // Stroking and rasterising each replace `shape` on success and leave the old glyph on
        // failure, so one glyph remains to free.
        if (shape) FT_Done_Glyph(shape);
        return false;
    }
    // Kept so the pixels outlive this call; the next Render or the destructor frees it.
    _stroked = shape;
    const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(shape);
    return take(bitmap->bitmap, bitmap->left, bitmap->top);
}

}  // namespace Engine
