#pragma once

#include <vector>

#include "widgets/UIDrawItem.h"

namespace Widgets {

// What a renderer draws this frame: every visible widget under every enabled UIRoot, in drawing
// order (panel depth, then widget depth, then hierarchy order). The renderer only walks this
// list and draws each item by its widget kind (UISprite, UILabel, UITexture).
class UIDrawList {
public:
    static std::vector<UIDrawItem> Collect();
};

}  // namespace Widgets
