#pragma once

#include "engine/core/math/Rect.h"

namespace Widgets {

// One glyph of a label: where it sits in the label's local space, which part of which glyph atlas
// page it shows (texture coordinates with v = 0 at the page's first row), and whether the font had
// the character.
struct UIGlyphQuad {
    Engine::Rect rect;
    Engine::Rect uv;
    int page = 0;
    bool found = true;
};

}  // namespace Widgets
