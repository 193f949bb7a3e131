#pragma once

#include <memory>

#include "engine/video/VideoInfo.h"

namespace Engine {

class AudioClip;
class Texture2D;

// One open video file on a backend, played forward by its owner's clock.
class VideoPlayback {
public:
    virtual ~VideoPlayback() = default;

    virtual const VideoInfo& info() const = 0;
    // Brings the picture to `seconds` from the start: a decoding backend decodes up to the frame
    // due then (skipping the ones it is late for) and puts it into frame().
    virtual void AdvanceTo(double seconds) = 0;
    // True once the whole clip has been played (or it cannot go on).
    virtual bool finished() const = 0;
    // The picture now, RGBA; null until the first frame (and always on a backend that does not
    // decode).
    virtual std::shared_ptr<Texture2D> frame() const = 0;
    // The sound track as a clip for an AudioSource; null when the file has none.
    virtual std::shared_ptr<AudioClip> audioClip() const = 0;
};

}  // namespace Engine
