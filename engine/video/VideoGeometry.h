#pragma once

#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

// Where a video frame goes on the screen when it fills the screen keeping its aspect: scaled until
// both sides cover the screen, centred, the excess cropped away on the longer side.
struct VideoGeometry {
    // Frame pixels to screen pixels.
    float scale = 0.0f;
    // The whole scaled frame in screen pixels from the bottom left (it may reach past the screen).
    Rect frameRect;
    // The part of the screen drawn: the whole screen for a valid video.
    Rect screenRect;
    // The visible part of the frame in texture coordinates (0, 0 = bottom left).
    Rect uvRect;

    // All zero when a size is not positive.
    static VideoGeometry FillScreen(int videoWidth, int videoHeight, int screenWidth, int screenHeight);
};

}  // namespace Engine
