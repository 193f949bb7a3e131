#include "engine/video/av/AvVideoBackend.h"

extern "C" {
#include <libavutil/log.h>
}

#include "engine/video/av/AvVideoPlayback.h"

namespace Engine {

AvVideoBackend::AvVideoBackend() {
    // libav's own chatter about recoverable stream glitches stays quiet; its errors still show.
    av_log_set_level(AV_LOG_ERROR);
}

std::unique_ptr<VideoPlayback> AvVideoBackend::Open(const std::string& file) {
    return AvVideoPlayback::Open(file);
}

}  // namespace Engine
