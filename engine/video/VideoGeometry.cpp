/*
 * Computes the scale, position and visible texture area for a video that covers the whole screen.
 */
#include "engine/video/VideoGeometry.h"

#include <algorithm>

namespace Engine {

VideoGeometry VideoGeometry::FillScreen(int videoWidth, int videoHeight, int screenWidth, int screenHeight) {
    VideoGeometry g;
    if (videoWidth <= 0 || videoHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return g;
    const float vw = static_cast<float>(videoWidth), vh = static_cast<float>(videoHeight);
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    // The larger ratio covers both sides. A 1920 x 1080 video on a 1080 x 1080 screen gets scale
    // 1, a frame x of -420, and a uvRect starting at 420 / 1920 = 0.21875 with width 0.5625.
    g.scale = std::max(sw / vw, sh / vh);
    const float w = vw * g.scale, h = vh * g.scale;
    g.frameRect = Rect((sw - w) * 0.5f, (sh - h) * 0.5f, w, h);
    g.screenRect = Rect(0.0f, 0.0f, sw, sh);
    // The screen seen through the frame: the same rectangle in the frame's 0..1 coordinates.
    g.uvRect = Rect(-g.frameRect.x / w, -g.frameRect.y / h, sw / w, sh / h);
    return g;
}

}  // namespace Engine
