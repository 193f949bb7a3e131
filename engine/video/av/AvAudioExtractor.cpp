/*
 * Turns the sound of a media file into a WAV held wholly in memory until it is written. Packets of
 * the chosen stream go to the decoder, its frames pass through the resampler into interleaved
 * 16-bit samples, and WriteWav puts a header in front of them. AudioDecode holds the libav objects
 * throughout, so a return at any step frees whatever exists by then.
 */
#include "engine/video/av/AvAudioExtractor.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/base/Debug.h"

namespace Engine {

namespace {

// Owns the libav objects of one extraction so that every exit frees them.
struct AudioDecode {
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The libav free functions accept pointers that are still null, so this also works after an
    // early return.
    ~AudioDecode() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }
};

// Writes the lowest byte first whatever the machine's byte order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void PutLe(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::string& file, const std::vector<int16_t>& samples, int channels, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<char> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: of the 44 header bytes 36 remain, plus the
    // samples. One second of 48000 Hz stereo is 192000 data bytes, giving 192036.
    PutLe(header, 36 + dataBytes, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(header, 16, 4);
    PutLe(header, 1, 2);  // PCM
    PutLe(header, static_cast<uint32_t>(channels), 2);
    PutLe(header, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame: 48000 Hz stereo gives 192000 and 4.
    PutLe(header, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(header, static_cast<uint32_t>(channels * 2), 2);
    PutLe(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLe(header, dataBytes, 4);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    // WAV samples are little-endian, as they are in memory here.
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
    // A file that could not be opened also ends up false here, since writing to it fails.
    return static_cast<bool>(out);
}

}  // namespace

bool AvAudioExtractor::ExtractToWav(const std::string& mediaFile, const std::string& wavFile) {
    AudioDecode d;
    if (!d.packet || !d.frame) return false;
    // A failed open leaves the context null, and the || keeps the stream search from running on
    // it.
    if (avformat_open_input(&d.format, mediaFile.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(d.format, nullptr) < 0) {
        Debug::LogError("Video: cannot read the sound of " + mediaFile);
        return false;
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return false;
    d.decoder = avcodec_alloc_context3(codec);
    if (!d.decoder || avcodec_parameters_to_context(d.decoder, d.format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(d.decoder, codec, nullptr) < 0) {
        Debug::LogError("Video: no decoder for the sound of " + mediaFile);
        return false;
    }
    const int rate = d.decoder->sample_rate;
    // Six channels become 2, which the resampler mixes down to, and a count of 0 becomes 1.
    const int channels = std::clamp(d.decoder->ch_layout.nb_channels, 1, 2);
    if (rate <= 0) return false;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    // The rate is the same on both sides; only the sample format and the channel layout change.
    if (swr_alloc_set_opts2(&d.resampler, &outLayout, AV_SAMPLE_FMT_S16, rate, &d.decoder->ch_layout,
                            d.decoder->sample_fmt, rate, 0, nullptr) < 0 ||
        swr_init(d.resampler) < 0) {
        Debug::LogError("Video: cannot convert the sound of " + mediaFile);
        return false;
    }

    std::vector<int16_t> samples;
    // Empties the decoder completely after each packet, so that it has room for the next one.
    auto drain = [&]() {
        while (avcodec_receive_frame(d.decoder, d.frame) == 0) {
            const int room = swr_get_out_samples(d.resampler, d.frame->nb_samples);
            if (room <= 0) continue;
            const size_t at = samples.size();
            // Grows by the upper bound on the output, then trims to what was really converted: in
            // stereo, room for 1024 adds 2048 values, and 1000 converted leaves 2000. A failed
            // conversion counts as none, so no unfilled samples remain.
            samples.resize(at + static_cast<size_t>(room * channels));
            uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
            const int got =
                swr_convert(d.resampler, &out, room, const_cast<const uint8_t**>(d.frame->extended_data),
                            d.frame->nb_samples);
            samples.resize(at + static_cast<size_t>(std::max(got, 0) * channels));
        }
    };
    while (av_read_frame(d.format, d.packet) >= 0) {
        // A packet the decoder refuses is passed over and reading goes on; each packet is
        // unreferenced, including those of other streams.
        if (d.packet->stream_index == stream && avcodec_send_packet(d.decoder, d.packet) >= 0) drain();
        av_packet_unref(d.packet);
    }
    // A null packet tells the decoder that the input is over, so the second drain gets the frames
    // it was still holding. Without it the end of the sound could be missing.
    avcodec_send_packet(d.decoder, nullptr);
    drain();
    if (samples.empty()) {
        Debug::LogError("Video: the sound of " + mediaFile + " decoded to nothing");
        return false;
    }
    if (!WriteWav(wavFile, samples, channels, rate)) {
        Debug::LogError("Video: cannot write " + wavFile);
        return false;
    }
    return true;
}

}  // namespace Engine
