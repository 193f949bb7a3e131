#pragma once

#include <array>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace Widgets {

class UIPanel;
class UIWidget;

// One widget as a renderer draws it: where (world corners, bottom left first, clockwise), in which
// colour (alpha already multiplied through its panels), and inside which clip rectangle.
struct UIDrawItem {
    const UIWidget* widget = nullptr;
    const UIPanel* panel = nullptr;
    std::array<Engine::Vector3, 4> corners;
    Engine::Color color;
    // Clipping in world space (bottom left and top right) with the soft edge width; none when
    // `clipped` is false.
    bool clipped = false;
    Engine::Vector3 clipMin;
    Engine::Vector3 clipMax;
    Engine::Vector2 clipSoftness;
    int panelDepth = 0;
    int depth = 0;
};

}  // namespace Widgets
