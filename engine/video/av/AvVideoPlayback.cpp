#include "engine/video/av/AvVideoPlayback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/video/av/AvAudioExtractor.h"

namespace Engine {

namespace {

// Larger pictures are refused rather than allocated: a splash clip is phone-sized.
constexpr int kMaxSide = 8192;

// A fresh private file name for the decoded sound, made with mkstemps (no guessable name to race).
std::string MakeTemporaryWav() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pawmark-video-XXXXXX.wav").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return name.data();
}

}  // namespace

std::unique_ptr<AvVideoPlayback> AvVideoPlayback::Open(const std::string& file) {
    std::unique_ptr<AvVideoPlayback> playback(new AvVideoPlayback());
    playback->_file = file;
    if (!playback->OpenVideo(file)) return nullptr;
    if (playback->_info.hasAudio) {
        playback->_audioFile = MakeTemporaryWav();
        if (!playback->_audioFile.empty() && AvAudioExtractor::ExtractToWav(file, playback->_audioFile))
            playback->_audio =
                AudioClip::FromFile(playback->_audioFile, std::filesystem::path(file).stem().string());
        // Without its sound the clip still plays.
        if (!playback->_audio) playback->_info.hasAudio = false;
    }
    return playback;
}

bool AvVideoPlayback::OpenVideo(const std::string& file) {
    if (avformat_open_input(&_format, file.c_str(), nullptr, nullptr) < 0) {
        Debug::LogError("Video: cannot open " + file + " (missing or not a video file)");
        return false;
    }
    if (avformat_find_stream_info(_format, nullptr) < 0) {
        Debug::LogError("Video: cannot read the streams of " + file);
        return false;
    }
    const AVCodec* codec = nullptr;
    _stream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (_stream < 0 || !codec) {
        Debug::LogError("Video: " + file + " has no video stream that can be decoded");
        return false;
    }
    AVStream* stream = _format->streams[_stream];
    _decoder = avcodec_alloc_context3(codec);
    if (!_decoder || avcodec_parameters_to_context(_decoder, stream->codecpar) < 0) return false;
    _decoder->thread_count = 2;
    if (avcodec_open2(_decoder, codec, nullptr) < 0) {
        Debug::LogError("Video: cannot start the decoder for " + file);
        return false;
    }
    const int w = _decoder->width, h = _decoder->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Debug::LogError("Video: " + file + " has an unusable picture size");
        return false;
    }
    _timeBase = av_q2d(stream->time_base);
    _startTime =
        stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * _timeBase : 0.0;
    _info.width = w;
    _info.height = h;
    const AVRational rate = av_guess_frame_rate(_format, stream, nullptr);
    _info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    if (_format->duration != AV_NOPTS_VALUE && _format->duration > 0)
        _info.duration = static_cast<double>(_format->duration) / AV_TIME_BASE;
    else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        _info.duration = static_cast<double>(stream->duration) * _timeBase;
    _info.hasAudio = av_find_best_stream(_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;

    _packet = av_packet_alloc();
    _pending = av_frame_alloc();
    _texture = std::make_shared<Texture2D>(w, h);
    _texture->SetName(std::filesystem::path(file).filename().string());
    _texture->SetWrapMode(TextureWrapMode::Clamp);
    return _packet && _pending;
}

AvVideoPlayback::~AvVideoPlayback() {
    sws_freeContext(_scaler);
    av_frame_free(&_pending);
    av_packet_free(&_packet);
    avcodec_free_context(&_decoder);
    avformat_close_input(&_format);
    if (!_audioFile.empty()) {
        std::error_code ec;
        std::filesystem::remove(_audioFile, ec);
    }
}

double AvVideoPlayback::FrameTime(const AVFrame& frame) const {
    const int64_t pts =
        frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    if (pts == AV_NOPTS_VALUE) return _lastFrameEnd;  // no time: right after the last one
    return static_cast<double>(pts) * _timeBase - _startTime;
}

bool AvVideoPlayback::DecodeNext() {
    for (;;) {
        const int got = avcodec_receive_frame(_decoder, _pending);
        if (got == 0) return true;
        if (got != AVERROR(EAGAIN)) {
            if (got != AVERROR_EOF) Debug::LogError("Video: decoding " + _file + " failed; it ends here");
            return false;
        }
        if (_flushed) return false;
        // Feed the decoder the next packet of the video stream (an empty one at the end flushes it).
        int read = 0;
        while ((read = av_read_frame(_format, _packet)) >= 0 && _packet->stream_index != _stream)
            av_packet_unref(_packet);
        if (read < 0) {
            _flushed = true;
            avcodec_send_packet(_decoder, nullptr);
            continue;
        }
        const int sent = avcodec_send_packet(_decoder, _packet);
        av_packet_unref(_packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            Debug::LogError("Video: a broken packet in " + _file + "; it ends here");
            return false;
        }
    }
}

void AvVideoPlayback::AdvanceTo(double seconds) {
    _clock = seconds;
    bool fresh = false;
    // Frames are taken until the next one is due later; only the last one taken is converted.
    AVFrame* due = av_frame_alloc();
    while (!_ended && due) {
        if (!_havePending) {
            _havePending = DecodeNext();
            if (!_havePending) {
                _ended = true;
                break;
            }
        }
        const double at = FrameTime(*_pending);
        if (at > seconds + 1e-6) break;
        av_frame_unref(due);
        av_frame_move_ref(due, _pending);
        _havePending = false;
        _lastFrameEnd = at + 1.0 / _info.frameRate;
        fresh = true;
    }
    if (fresh) Show(*due);
    av_frame_free(&due);
}

void AvVideoPlayback::Show(const AVFrame& frame) {
    const int w = _info.width, h = _info.height;
    if (frame.width != w || frame.height != h) return;  // a size change mid-stream is not followed
    _scaler = sws_getCachedContext(_scaler, w, h, static_cast<AVPixelFormat>(frame.format), w, h,
                                   AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!_scaler) return;
    // libswscale writes whole vector blocks and may run past a row's end, so it converts into a
    // buffer of padded rows of its own; the rows are then copied into the texture bottom row
    // first, as textures store them.
    const int stride = (w * 4 + 63) & ~63;
    _rgba.resize(static_cast<size_t>(stride) * static_cast<size_t>(h) + 64);
    uint8_t* planes[4] = {_rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(_scaler, frame.data, frame.linesize, 0, h, planes, strides);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    uint8_t* pixels = _texture->mutableData();
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels + static_cast<size_t>(h - 1 - row) * rowBytes,
                    _rgba.data() + static_cast<size_t>(row) * stride, rowBytes);
    _texture->Apply();
    _shown = true;
}

bool AvVideoPlayback::finished() const {
    if (_info.duration > 0.0 && _clock >= _info.duration) return true;
    // A stream that ended early (or a file with no duration) finishes after its last frame.
    return _ended && !_havePending && _clock >= _lastFrameEnd;
}

}  // namespace Engine
