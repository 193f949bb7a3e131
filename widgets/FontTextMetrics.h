#pragma once

#include <memory>

#include "widgets/UITextMetrics.h"

namespace Engine {
class TextBackend;
}

namespace Widgets {

// Label measures from the engine's font backend, the same measures the renderer places glyphs by,
// so that wrapping, shrinking and resizing agree with what is drawn.
class FontTextMetrics : public UITextMetrics {
public:
    explicit FontTextMetrics(std::shared_ptr<Engine::TextBackend> text);

    float Advance(std::string_view font, int fontSize, char32_t codepoint) const override;
    float LineHeight(std::string_view font, int fontSize) const override;
    float Kerning(std::string_view font, int fontSize, char32_t left, char32_t right) const override;

private:
    std::shared_ptr<Engine::TextBackend> _text;
};

}  // namespace Widgets
