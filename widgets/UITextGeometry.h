#pragma once

#include <vector>

#include "widgets/UIGlyphQuad.h"

namespace Engine {
class TextBackend;
}

namespace Widgets {

class UILabel;

// Places a label's printed lines as glyph rectangles in its local space: pens advance by the same
// measures the label was laid out with (advance, kerning, spacing), lines follow the alignment (or
// the pivot when automatic), and the block of lines sits at the top, middle or bottom of the
// rectangle as the pivot does.
class UITextGeometry {
public:
    // `rasterScale`: screen pixels per local unit, so glyphs are rasterised at the size they appear.
    // With `outline` > 0 the quads are the glyphs grown by that many raster pixels (the label's
    // outline), empty when the backend cannot stroke.
    static std::vector<UIGlyphQuad> Build(UILabel& label, Engine::TextBackend& text, float rasterScale,
                                          int outline = 0);
};

}  // namespace Widgets
