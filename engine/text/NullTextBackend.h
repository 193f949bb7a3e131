#pragma once

#include "engine/text/TextBackend.h"

namespace Engine {

// No fonts: measures are zero and nothing is drawn. Headless runs keep the toolkit's fixed-advance
// text metrics with this backend.
class NullTextBackend : public TextBackend {
public:
    std::string_view name() const override { return "null"; }
    bool hasFonts() const override { return false; }
    FontLineMetrics LineMetrics(std::string_view, float) override { return {}; }
    float Advance(std::string_view, float, char32_t) override { return 0.0f; }
    float Kerning(std::string_view, float, char32_t, char32_t) override { return 0.0f; }
    const Glyph* GetGlyph(std::string_view, int, char32_t) override { return nullptr; }
    const GlyphAtlas& atlas() const override { return _atlas; }

private:
    GlyphAtlas _atlas{8, 1};
};

}  // namespace Engine
