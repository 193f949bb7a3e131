/*
 * Turns a label's wrapped lines into positioned, textured quads. Build first finds the top of the
 * text block from the pivot, then the baseline offset and the raster scale, and finally walks each
 * line with a pen that moves by UITextMetrics measures. The backend supplies only the bitmaps,
 * their bearings and the font's line proportions.
 */
#include "widgets/UITextGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextBackend.h"
#include "widgets/UILabel.h"
#include "widgets/UITextMetrics.h"
#include "widgets/Utf8.h"

namespace Widgets {

namespace {

// An explicit alignment wins; Automatic takes the pivot's column, so a TopRight pivot gives
// right-aligned lines and Top, Center or Bottom gives centred ones.
LabelAlignment EffectiveAlignment(const UILabel& label) {
    if (label.alignment() != LabelAlignment::Automatic) return label.alignment();
    switch (label.pivot()) {
        case Pivot::TopLeft:
        case Pivot::Left:
        case Pivot::BottomLeft:
            return LabelAlignment::Left;
        case Pivot::TopRight:
        case Pivot::Right:
        case Pivot::BottomRight:
            return LabelAlignment::Right;
        default:
            return LabelAlignment::Center;
    }
}

}  // namespace

std::vector<UIGlyphQuad> UITextGeometry::Build(UILabel& label, Engine::TextBackend& text, float rasterScale,
                                               int outline) {
    std::vector<UIGlyphQuad> quads;
    if (!text.hasFonts()) return quads;
    const std::vector<std::string>& lines = label.lines();
    const int size = label.finalFontSize();
    const Engine::Rect rect = label.localRect();
    const UITextMetrics& metrics = UITextMetrics::Current();
    const std::string& font = label.font();
    const float spacingX = static_cast<float>(label.spacingX());
    // Line spacing goes between lines only: it is in the step from one baseline to the next, not
    // in the ascender share below.
    const float lineStep = metrics.LineHeight(font, size) + static_cast<float>(label.spacingY());
    const float blockHeight = label.printedSize().y;

    // The block's top: at the rectangle's top, middle or bottom like the pivot.
    float top = rect.yMax();
    switch (label.pivot()) {
        case Pivot::Left:
        case Pivot::Center:
        case Pivot::Right:
            // Centres the block on the rectangle's middle. With y -50, height 100 and a block of
            // 40 the top is -50 + 70 = 20, so the text runs from 20 down to -20.
            top = rect.y + (rect.height + blockHeight) * 0.5f;
            break;
        case Pivot::BottomLeft:
        case Pivot::Bottom:
        case Pivot::BottomRight:
            top = rect.yMin() + blockHeight;
            break;
        default:
            break;
    }
    // The baseline sits the font's ascender below the line's top, in the share of the line height
    // that the measures give it.
    const Engine::FontLineMetrics fontLine = text.LineMetrics(font, static_cast<float>(size));
    const float lineHeight = metrics.LineHeight(font, size);
    // Scales the font's ascender to the measured line height: 16 of a font line of 20 becomes 20
    // when the measured line is 25. A font that reports no line height gets 0.8 of the measured
    // one, which also avoids dividing by zero.
    const float ascender =
        fontLine.lineHeight > 0.0f ? fontLine.ascender * lineHeight / fontLine.lineHeight : lineHeight * 0.8f;
    const int rasterSize =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * rasterScale)), 1, 512);
    // Converts raster pixels back to local units. Size 20 at scale 1.5 rasterises at 30, so k is
    // 2/3 and a bitmap 30 pixels high covers 20 units. The lower clamp of 1 keeps the divisor
    // above zero.
    const float k = static_cast<float>(size) / static_cast<float>(rasterSize);
    const float page = static_cast<float>(text.atlas().pageSize());
    const LabelAlignment alignment = EffectiveAlignment(label);

    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = label.MeasureLine(lines[i], size);
        float pen = rect.xMin();
        if (alignment == LabelAlignment::Center) pen = rect.x + (rect.width - width) * 0.5f;
        if (alignment == LabelAlignment::Right) pen = rect.xMax() - width;
        const float baseline = top - static_cast<float>(i) * lineStep - ascender;
        char32_t previous = 0;
        bool first = true;
        for (char32_t c : Utf8::Decode(lines[i])) {
            // Spacing and kerning belong to a pair of characters, so the first one of a line gets
            // neither.
            if (!first) pen += spacingX + metrics.Kerning(font, size, previous, c);
            const Engine::Glyph* glyph = outline > 0 ? text.GetOutlineGlyph(font, rasterSize, c, outline)
                                                     : text.GetGlyph(font, rasterSize, c);
            if (glyph) {
                const auto& at = glyph->location;
                UIGlyphQuad quad;
                // Bearings are in raster pixels too. The vertical one gives the bitmap's top above
                // the baseline, so its height is subtracted to reach the bottom edge.
                quad.rect = Engine::Rect(pen + glyph->bearingX * k,
                                         baseline + (glyph->bearingY - static_cast<float>(at.height)) * k,
                                         static_cast<float>(at.width) * k, static_cast<float>(at.height) * k);
                // Page rows run from the top; the quad's bottom edge shows the bitmap's last row.
                quad.uv = Engine::Rect::MinMaxRect(
                    static_cast<float>(at.x) / page, static_cast<float>(at.y + at.height) / page,
                    static_cast<float>(at.x + at.width) / page, static_cast<float>(at.y) / page);
                quad.page = at.page;
                quad.found = glyph->found;
                quads.push_back(quad);
            }
            // The pen advances even when no glyph came back, so the characters after it keep their
            // measured places.
            pen += metrics.Advance(font, size, c);
            previous = c;
            first = false;
        }
    }
    return quads;
}

}  // namespace Widgets
