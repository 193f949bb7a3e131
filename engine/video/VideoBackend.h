#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/video/VideoPlayback.h"

namespace Engine {

// Opens video files for VideoPlayer. The null backend is installed until the application installs
// a decoding one (engine/video/av); tests run on the null backend.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;

    virtual std::string_view name() const = 0;
    // Null (and a log line) when the file is missing or cannot be played.
    virtual std::unique_ptr<VideoPlayback> Open(const std::string& file) = 0;

    static std::shared_ptr<VideoBackend> Current();
    // Null puts the null backend back.
    static void SetCurrent(std::shared_ptr<VideoBackend> backend);
};

}  // namespace Engine
