/*
 * Breaks a label's text into lines that obey its width and overflow rule, and keeps the result
 * with its printed size and final font size. Setters that affect the layout, the getters of its
 * results, Awake and Update all end in ProcessText, which returns at once while LayoutIsCurrent
 * finds the recorded inputs unchanged. Otherwise it runs Wrap, applies the overflow rule, may
 * resize the widget and records the inputs again. All widths and line heights come from
 * UITextMetrics::Current(), so a new metrics generation also makes a layout stale.
 */
#include "widgets/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "widgets/UITextMetrics.h"
#include "widgets/Utf8.h"

namespace Widgets {

// Fields are registered as plain members, so a value written through them skips the clamping in
// the setters. ProcessText compares the values themselves and so still notices such a change.
void UILabel::RegisterMembers(Engine::TypeInfo<UILabel>& t) {
    t.Inherit<UIWidget>();
    t.Field("text", &UILabel::_text);
    t.Field("font", &UILabel::_font);
    t.Field("fontSize", &UILabel::_fontSize);
    t.Field("effectStyle", &UILabel::_effectStyle);
    t.Field("effectColor", &UILabel::_effectColor);
    t.Field("effectDistance", &UILabel::_effectDistance);
    t.Field("overflowMethod", &UILabel::_overflowMethod);
    t.Field("alignment", &UILabel::_alignment);
    t.Field("spacingX", &UILabel::_spacingX);
    t.Field("spacingY", &UILabel::_spacingY);
    t.Field("maxLineCount", &UILabel::_maxLineCount);
    t.Field("multiLine", &UILabel::_multiLine);
}

void UILabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ProcessText();
}

void UILabel::SetFont(std::string font) {
    _font = std::move(font);
    ProcessText();
}

// Sizes below 1 become 1, the smallest size the shrinking loop in ProcessText can reach.
void UILabel::SetFontSize(int size) {
    _fontSize = std::max(1, size);
    ProcessText();
}

void UILabel::SetOverflowMethod(LabelOverflow overflow) {
    _overflowMethod = overflow;
    ProcessText();
}

// Negative counts become 0, which Wrap takes as no limit.
void UILabel::SetMaxLineCount(int count) {
    _maxLineCount = std::max(0, count);
    ProcessText();
}

// The reference points at the label's own list, which the next layout rewrites; copy it to keep
// the lines.
const std::vector<std::string>& UILabel::lines() {
    ProcessText();
    return _lines;
}

// Separators go between lines only, so "ab" and "cde" give "ab\ncde" with no newline at the end.
std::string UILabel::processedText() {
    ProcessText();
    std::string out;
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (i) out.push_back('\n');
        out += _lines[i];
    }
    return out;
}

Engine::Vector2 UILabel::printedSize() {
    ProcessText();
    return _printedSize;
}

int UILabel::finalFontSize() {
    ProcessText();
    return _finalFontSize;
}

// Includes the gap below the line, so a block of n lines is n line heights minus one _spacingY.
float UILabel::LineHeight(int size) const {
    return UITextMetrics::Current().LineHeight(_font, size) + static_cast<float>(_spacingY);
}

// Kerning and spacing apply between neighbours only: three characters of 10 with _spacingX 2 and
// no kerning measure 34. The count is unsigned, so the test for more than one also keeps count - 1
// from wrapping round on an empty line.
float UILabel::MeasureLine(std::string_view line, int size) const {
    const UITextMetrics& metrics = UITextMetrics::Current();
    float width = 0.0f;
    size_t count = 0;
    char32_t previous = 0;
    for (char32_t c : Utf8::Decode(line)) {
        if (count) width += metrics.Kerning(_font, size, previous, c);
        width += metrics.Advance(_font, size, c);
        previous = c;
        ++count;
    }
    if (count > 1) width += static_cast<float>(_spacingX) * static_cast<float>(count - 1);
    return width;
}

// Greedy wrapping, one paragraph between newlines at a time. With characters 10 wide and maxWidth
// 50, "ab cde" overflows at 'e'; the break goes back to the space, "ab" is output, and "cd" moves
// down and becomes "cde". Empty text gives one empty line, and a newline at the end adds another.
bool UILabel::Wrap(int size, float maxWidth, int maxLines, std::vector<std::string>& out) const {
    out.clear();
    const UITextMetrics& metrics = UITextMetrics::Current();
    const float spacing = static_cast<float>(_spacingX);
    bool fits = true;
    size_t start = 0;
    while (start <= _text.size()) {
        size_t end = _text.find('\n', start);
        if (end == std::string::npos) end = _text.size();
        const std::vector<char32_t> chars = Utf8::Decode(std::string_view(_text).substr(start, end - start));
        std::vector<char32_t> line;
        float width = 0.0f;
        size_t lastSpace = std::string::npos;  // index in `line` of the last space
        for (char32_t c : chars) {
            const float advance =
                metrics.Advance(_font, size, c) +
                (line.empty() ? 0.0f : spacing + metrics.Kerning(_font, size, line.back(), c));
            // The first character of a line is accepted even when it is wider than maxWidth, so
            // every line makes progress. The small tolerance absorbs float rounding.
            if (!line.empty() && width + advance > maxWidth + 0.01f) {
                if (!_multiLine) {
                    fits = false;
                    break;
                }
                std::vector<char32_t> rest;
                // With no space to go back to, the line is cut before this character, in the
                // middle of the word.
                if (c != U' ' && lastSpace != std::string::npos) {
                    // Break at the last space; the word after it moves down.
                    rest.assign(line.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1, line.end());
                    line.resize(lastSpace);
                }
                out.push_back(Utf8::Encode(line));
                line = std::move(rest);
                lastSpace = std::string::npos;
                width = line.empty() ? 0.0f : MeasureLine(Utf8::Encode(line), size);
                if (c == U' ') continue;  // a space at the break is dropped
            }
            if (c == U' ') lastSpace = line.size();
            // Measured again because a break may have changed the character before this one, and
            // with it the kerning and spacing.
            width += metrics.Advance(_font, size, c) +
                     (line.empty() ? 0.0f : spacing + metrics.Kerning(_font, size, line.back(), c));
            line.push_back(c);
        }
        out.push_back(Utf8::Encode(line));
        if (end >= _text.size()) break;
        start = end + 1;
    }
    if (maxLines > 0 && static_cast<int>(out.size()) > maxLines) {
        out.resize(static_cast<size_t>(maxLines));
        fits = false;
    }
    return fits;
}

// Colours, effect and alignment are not compared, as changing them moves no line break. The
// strings come last, after the cheap comparisons.
bool UILabel::LayoutIsCurrent() const {
    const LayoutInputs& in = _layoutInputs;
    return _laidOut && in.metricsGeneration == UITextMetrics::generation() && in.fontSize == _fontSize &&
           in.width == width() && in.height == height() && in.overflow == _overflowMethod &&
           in.maxLineCount == _maxLineCount && in.spacingX == _spacingX && in.spacingY == _spacingY &&
           in.multiLine == _multiLine && in.text == _text && in.font == _font;
}

void UILabel::ProcessText() {
    if (LayoutIsCurrent()) return;

    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    int size = std::max(1, _fontSize);
    switch (_overflowMethod) {
        case LabelOverflow::ResizeFreely:
            Wrap(size, 1.0e9f, _maxLineCount, _lines);
            break;
        case LabelOverflow::ResizeHeight:
            Wrap(size, w, _maxLineCount, _lines);
            break;
        case LabelOverflow::ClampContent: {
            Wrap(size, w, _maxLineCount, _lines);
            // The last line needs no gap below it, so one _spacingY is added to the height. With
            // height 70, lines of 24 and a spacing of 4, 74 / 24 gives 3 lines, which take 68. One
            // line is kept even when none fits.
            const int fitting = std::max(
                1, static_cast<int>(std::floor((h + static_cast<float>(_spacingY)) / LineHeight(size))));
            if (static_cast<int>(_lines.size()) > fitting) _lines.resize(static_cast<size_t>(fitting));
            break;
        }
        case LabelOverflow::ShrinkContent:
            // The largest size (at most the font size) whose wrapped lines fit the rectangle.
            for (; size > 1; --size) {
                // Size 1 is never tried: the loop ends there and it is used whether or not the
                // text fits.
                std::vector<std::string> trial;
                const bool fits = Wrap(size, w, _maxLineCount, trial);
                const float textHeight =
                    static_cast<float>(trial.size()) * LineHeight(size) - static_cast<float>(_spacingY);
                if (fits && textHeight <= h + 0.01f) break;
            }
            Wrap(size, w, _maxLineCount, _lines);
            break;
    }
    _finalFontSize = size;

    float widest = 0.0f;
    for (const std::string& line : _lines) widest = std::max(widest, MeasureLine(line, size));
    const float textHeight =
        _lines.empty() ? 0.0f
                       : static_cast<float>(_lines.size()) * LineHeight(size) - static_cast<float>(_spacingY);
    _printedSize = {widest, textHeight};

    // Resizing changes the inputs, so they are recorded after the size settles.
    if (_overflowMethod == LabelOverflow::ResizeFreely)
        SetDimensions(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(textHeight)));
    else if (_overflowMethod == LabelOverflow::ResizeHeight)
        SetDimensions(width(), static_cast<int>(std::ceil(textHeight)));

    // Width and height are read again here instead of taken from w and h, which hold the size
    // before the resize.
    _layoutInputs = LayoutInputs{_text,
                                 _font,
                                 _fontSize,
                                 width(),
                                 height(),
                                 _overflowMethod,
                                 _maxLineCount,
                                 _spacingX,
                                 _spacingY,
                                 _multiLine,
                                 UITextMetrics::generation()};
    // Set last, because OnResize clears it and a resize above would otherwise leave this layout
    // marked stale.
    _laidOut = true;
}

// Rounds up so that the rectangle is not smaller than the text: 41.2 by 20 becomes 42 by 20.
void UILabel::MakePixelPerfect() {
    ProcessText();
    const Engine::Vector2 size = _printedSize;
    SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
    MarkChanged();
}

void UILabel::Awake() {
    ProcessText();
}
// Picks up changes that no setter reports, such as new metrics or a different widget size.
void UILabel::Update() {
    ProcessText();
}

void UILabel::OnResize() {
    // Resizing from the text itself must not start a new layout loop; other resizes re-wrap lazily.
    MarkChanged();
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UILabel)
