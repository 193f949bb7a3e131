#pragma once

#include "engine/video/VideoBackend.h"

namespace Engine {

// Decodes video files with libavformat / libavcodec (two decoder threads) and converts each frame
// shown to RGBA with libswscale into a Texture2D that VideoPlayer draws over the screen. The sound
// track is decoded once when the file opens, into a temporary WAV file played as an AudioClip
// through the current audio backend; the file goes when the playback does.
//
//     Engine::VideoBackend::SetCurrent(std::make_shared<Engine::AvVideoBackend>());
class AvVideoBackend : public VideoBackend {
public:
    AvVideoBackend();
    std::string_view name() const override { return "libav"; }
    std::unique_ptr<VideoPlayback> Open(const std::string& file) override;
};

}  // namespace Engine
