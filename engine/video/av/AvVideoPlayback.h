#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoPlayback.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace Engine {

// One file open in libav: demuxes and decodes the video stream on demand, frame by frame as the
// clock reaches each one's time, and converts only the frame shown.
class AvVideoPlayback : public VideoPlayback {
public:
    // Null and a log line when the file cannot be opened or has no decodable video stream.
    static std::unique_ptr<AvVideoPlayback> Open(const std::string& file);
    ~AvVideoPlayback() override;

    const VideoInfo& info() const override { return _info; }
    void AdvanceTo(double seconds) override;
    bool finished() const override;
    std::shared_ptr<Texture2D> frame() const override { return _shown ? _texture : nullptr; }
    std::shared_ptr<AudioClip> audioClip() const override { return _audio; }

private:
    AvVideoPlayback() = default;
    bool OpenVideo(const std::string& file);
    // Decodes the next frame into _pending; false at the end of the stream or on an error.
    bool DecodeNext();
    double FrameTime(const AVFrame& frame) const;
    void Show(const AVFrame& frame);

    std::string _file;
    VideoInfo _info;
    AVFormatContext* _format = nullptr;
    AVCodecContext* _decoder = nullptr;
    AVPacket* _packet = nullptr;
    AVFrame* _pending = nullptr;
    SwsContext* _scaler = nullptr;
    int _stream = -1;
    double _timeBase = 0.0;
    double _startTime = 0.0;
    bool _havePending = false;
    bool _flushed = false;
    bool _ended = false;
    bool _shown = false;
    double _clock = 0.0;
    double _lastFrameEnd = 0.0;
    std::vector<uint8_t> _rgba;  // the converted frame, top row first
    std::shared_ptr<Texture2D> _texture;
    std::shared_ptr<AudioClip> _audio;
    std::string _audioFile;
};

}  // namespace Engine
