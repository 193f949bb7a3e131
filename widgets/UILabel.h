#pragma once

#include <string>
#include <vector>

#include "widgets/UIWidget.h"

namespace Widgets {

enum class LabelEffect { None, Shadow, Outline };
// What a label does with text that does not fit its rectangle.
enum class LabelOverflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
enum class LabelAlignment { Automatic, Left, Center, Right };

// A UTF-8 text in a named font. The label wraps its text to its width (breaking at spaces where
// it can), then shrinks, clamps or resizes by its overflow rule; the wrapped lines and the printed
// size are the model a renderer draws, measured through UITextMetrics.
class UILabel : public UIWidget {
public:
    static void RegisterMembers(Engine::TypeInfo<UILabel>& t);

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    // The font's resource name (e.g. "Fonts/NanumGothic").
    const std::string& font() const { return _font; }
    void SetFont(std::string font);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    LabelEffect effectStyle() const { return _effectStyle; }
    void SetEffectStyle(LabelEffect style) { _effectStyle = style; }
    // The outline or shadow colour.
    Engine::Color effectColor() const { return _effectColor; }
    void SetEffectColor(Engine::Color color) { _effectColor = color; }
    // How far the shadow or outline reaches, in design pixels.
    Engine::Vector2 effectDistance() const { return _effectDistance; }
    void SetEffectDistance(Engine::Vector2 distance) { _effectDistance = distance; }
    LabelOverflow overflowMethod() const { return _overflowMethod; }
    void SetOverflowMethod(LabelOverflow overflow);
    LabelAlignment alignment() const { return _alignment; }
    void SetAlignment(LabelAlignment alignment) { _alignment = alignment; }
    int spacingX() const { return _spacingX; }
    int spacingY() const { return _spacingY; }
    // 0: as many lines as fit.
    int maxLineCount() const { return _maxLineCount; }
    void SetMaxLineCount(int count);

    // The lines as they are printed, after wrapping and clamping.
    const std::vector<std::string>& lines();
    std::string processedText();
    // The size of the printed text in design pixels.
    Engine::Vector2 printedSize();
    // The font size used after shrinking.
    int finalFontSize();

    // The width of one line of text at a font size (no wrapping).
    float MeasureLine(std::string_view line, int fontSize) const;

    // Resizes the rectangle to the text.
    void MakePixelPerfect() override;
    // Lays the text out again when anything it depends on changed.
    void ProcessText();

protected:
    void Awake() override;
    void Update() override;
    void OnResize() override;

private:
    // Wraps `text` to `maxWidth` at `size`; false when it needed more than `maxLines` lines.
    bool Wrap(int size, float maxWidth, int maxLines, std::vector<std::string>& out) const;
    float LineHeight(int size) const;
    // Everything the layout depends on, to skip work when nothing changed.
    struct LayoutInputs {
        std::string text;
        std::string font;
        int fontSize = 0;
        int width = -1;
        int height = -1;
        LabelOverflow overflow = LabelOverflow::ShrinkContent;
        int maxLineCount = 0;
        int spacingX = 0;
        int spacingY = 0;
        bool multiLine = true;
        unsigned metricsGeneration = 0;
        bool operator==(const LayoutInputs&) const = default;
    };
    bool LayoutIsCurrent() const;
    void MarkChanged() { _laidOut = false; }

    std::string _text;
    std::string _font;
    int _fontSize = 20;
    LabelEffect _effectStyle = LabelEffect::None;
    Engine::Color _effectColor = Engine::Color::black();
    Engine::Vector2 _effectDistance{1.0f, 1.0f};
    LabelOverflow _overflowMethod = LabelOverflow::ShrinkContent;
    LabelAlignment _alignment = LabelAlignment::Automatic;
    int _spacingX = 0;
    int _spacingY = 0;
    int _maxLineCount = 0;
    bool _multiLine = true;

    LayoutInputs _layoutInputs;
    bool _laidOut = false;
    std::vector<std::string> _lines;
    Engine::Vector2 _printedSize;
    int _finalFontSize = 20;
};

}  // namespace Widgets
