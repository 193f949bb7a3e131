/*
 * Stands in for real video playback without decoding. Open reads the file's headers and, if the
 * file has sound, creates an audio clip of matching length; the playback object then just keeps
 * the time it was last given and compares it with the duration.
 */
#include "engine/video/NullVideoBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/video/Mp4HeaderReader.h"

namespace Engine {

namespace {

class NullVideoPlayback : public VideoPlayback {
public:
    NullVideoPlayback(VideoInfo info, std::shared_ptr<AudioClip> audio)
        : _info(info), _audio(std::move(audio)) {}

    const VideoInfo& info() const override { return _info; }
    // The time is set, not added up, so moving back before the end makes finished() false again.
    void AdvanceTo(double seconds) override { _time = seconds; }
    bool finished() const override { return _time >= _info.duration; }
    std::shared_ptr<Texture2D> frame() const override { return nullptr; }
    std::shared_ptr<AudioClip> audioClip() const override { return _audio; }

private:
    VideoInfo _info;
    std::shared_ptr<AudioClip> _audio;
    double _time = 0.0;
};

}  // namespace

std::unique_ptr<VideoPlayback> NullVideoBackend::Open(const std::string& file) {
    const auto info = Mp4HeaderReader::ReadFile(file);
    if (!info) {
        Debug::LogError("Video: " + file + " is missing or not a readable MP4 video");
        return nullptr;
    }
    std::shared_ptr<AudioClip> audio;
    if (info->hasAudio) {
        constexpr int kRate = 44100;
        // Rounded up so the clip is not shorter than the video: 2.00001 seconds times 44100 is
        // 88200.441, which becomes 88201.
        audio = AudioClip::Create("video sound", static_cast<int64_t>(std::ceil(info->duration * kRate)), 2,
                                  kRate);
    }
    return std::make_unique<NullVideoPlayback>(*info, std::move(audio));
}

}  // namespace Engine
