#pragma once

#include "widgets/UITextMetrics.h"

namespace Widgets {

// Text metrics without a font: wide characters (Hangul, CJK, full-width forms, emoji) advance by
// the font size, every other visible character by half of it, combining marks by nothing; a line
// is as tall as the font size.
class FixedAdvanceTextMetrics : public UITextMetrics {
public:
    float Advance(std::string_view font, int fontSize, char32_t codepoint) const override;
    float LineHeight(std::string_view font, int fontSize) const override;

    static bool IsWide(char32_t codepoint);
};

}  // namespace Widgets
