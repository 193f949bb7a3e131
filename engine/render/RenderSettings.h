#pragma once

#include "engine/core/math/Color.h"

namespace Engine {

// Scene-wide lighting: the ambient colour added to every lit surface.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(Color c);
    // Back to the default (a soft grey).
    static void Reset();
};

}  // namespace Engine
