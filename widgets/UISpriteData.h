#pragma once

#include <string>

namespace Widgets {

// One sprite of an atlas: its pixel rectangle in the atlas texture and the borders that stay
// unscaled when the sprite is sliced.
struct UISpriteData {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int borderLeft = 0;
    int borderRight = 0;
    int borderTop = 0;
    int borderBottom = 0;
};

}  // namespace Widgets
