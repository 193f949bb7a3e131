/*
 * Forwards each measure to the shared text backend, turning the whole-number font size into the
 * float it expects.
 */
#include "widgets/FontTextMetrics.h"

#include "engine/text/TextBackend.h"

namespace Widgets {

// The backend is shared, so it lives at least as long as these metrics; it must not be null, since
// each measure dereferences it.
FontTextMetrics::FontTextMetrics(std::shared_ptr<Engine::TextBackend> text) : _text(std::move(text)) {}

float FontTextMetrics::Advance(std::string_view font, int fontSize, char32_t codepoint) const {
    return _text->Advance(font, static_cast<float>(fontSize), codepoint);
}

float FontTextMetrics::LineHeight(std::string_view font, int fontSize) const {
    return _text->LineMetrics(font, static_cast<float>(fontSize)).lineHeight;
}

float FontTextMetrics::Kerning(std::string_view font, int fontSize, char32_t left, char32_t right) const {
    return _text->Kerning(font, static_cast<float>(fontSize), left, right);
}

}  // namespace Widgets
