/*
 * Computes text sizes from character ranges and the font size alone, ignoring the font name, so
 * results are the same on every machine.
 */
#include "widgets/FixedAdvanceTextMetrics.h"

namespace Widgets {

bool FixedAdvanceTextMetrics::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

float FixedAdvanceTextMetrics::Advance(std::string_view, int fontSize, char32_t c) const {
    // Zero-width characters are sorted out before the width test: control characters, combining
    // marks, the zero-width space and the emoji variation selector. At size 20, a Hangul syllable
    // advances 20 and a Latin letter 10.
    if (c < 0x20 || (c >= 0x0300 && c <= 0x036F) || c == 0x200B || c == 0xFE0F) return 0.0f;
    const float size = static_cast<float>(fontSize);
    return IsWide(c) ? size : size * 0.5f;
}

float FixedAdvanceTextMetrics::LineHeight(std::string_view, int fontSize) const {
    return static_cast<float>(fontSize);
}

}  // namespace Widgets
