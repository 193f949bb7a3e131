#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/video/VideoInfo.h"

namespace Engine {

// Reads what an MP4 (ISO base media) file holds from its boxes (movie and track headers, handler
// types, sample counts) without decoding anything, so the headless video backend knows how long a
// clip runs. Every length in the file is checked against the bytes there.
class Mp4HeaderReader {
public:
    // Nothing when the file cannot be read or is not an MP4 with a video track.
    static std::optional<VideoInfo> ReadFile(const std::string& file);
    // The same for the box list of a movie box's contents ("moov" without its own header).
    static std::optional<VideoInfo> ReadMovie(std::string_view moov);
};

}  // namespace Engine
