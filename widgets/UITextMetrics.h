#pragma once

#include <memory>
#include <string_view>

namespace Widgets {

// How wide characters are and how tall a line is, for laying out labels. Headless runs use the
// fixed-advance approximation; the text renderer installs real font metrics through SetCurrent.
class UITextMetrics {
public:
    virtual ~UITextMetrics() = default;

    // The horizontal advance of one character of `font` at `fontSize`, in design pixels.
    virtual float Advance(std::string_view font, int fontSize, char32_t codepoint) const = 0;
    // The height of one line, without extra spacing.
    virtual float LineHeight(std::string_view font, int fontSize) const = 0;
    // The font's adjustment between two neighbouring characters (negative pulls them together).
    virtual float Kerning(std::string_view, int, char32_t, char32_t) const { return 0.0f; }

    static const UITextMetrics& Current();
    // Null restores the fixed-advance approximation.
    static void SetCurrent(std::shared_ptr<const UITextMetrics> metrics);
    // Counts SetCurrent calls, so that labels laid out with other metrics lay themselves out again.
    static unsigned generation();
};

}  // namespace Widgets
