#pragma once

namespace Engine {

// What a video file holds, as read from its container: picture size, frames per second, length in
// seconds and whether it carries a sound track.
struct VideoInfo {
    int width = 0;
    int height = 0;
    double frameRate = 0.0;
    double duration = 0.0;
    bool hasAudio = false;
};

}  // namespace Engine
