#pragma once

#include "engine/video/VideoBackend.h"

namespace Engine {

// Plays nothing: reads the MP4 file's headers for its size and length and finishes when the clock
// passes the container's duration. A file with sound gets a silent clip of the track's length, so
// an AudioSource plays along as it would on a device.
class NullVideoBackend : public VideoBackend {
public:
    std::string_view name() const override { return "null"; }
    std::unique_ptr<VideoPlayback> Open(const std::string& file) override;
};

}  // namespace Engine
