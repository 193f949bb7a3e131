/*
 * Makes clips from a sound file's format and length, and leaves decoding the samples to the
 * backend. FromFile tries Ogg Vorbis first and WAV second; both readers return the same ClipFormat
 * or nothing, and an error is logged only when both fail. LoadAudioData hands the clip to
 * whichever backend is current at that moment. A static initialiser at the end registers the
 * resource loader, which goes through FromFile too.
 */
#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {

// `samples` counts frames: one stereo pair is one sample here, so length does not depend on the
// channel count.
struct ClipFormat {
    int64_t samples = 0;
    int channels = 0;
    int frequency = 0;
};

std::optional<ClipFormat> ReadOggFormat(const std::string& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
    std::optional<ClipFormat> format;
    const vorbis_info* info = ov_info(&vf, -1);
    // Negative when the total cannot be determined, hence the `total >= 0` test below.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (info && info->rate > 0 && info->channels > 0 && total >= 0)
        format = ClipFormat{static_cast<int64_t>(total), info->channels, static_cast<int>(info->rate)};
    // Needed on every path after a successful open, since it also closes the file.
    ov_clear(&vf);
    return format;
}

// Built byte by byte, so the result is the same on any host byte order: 44 AC 00 00 gives 44100.
uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadLe16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Walks the RIFF chunks for "fmt " and "data"; the data size over the frame size is the length.
std::optional<ClipFormat> ReadWavFormat(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int channels = 0, frequency = 0, blockAlign = 0;
    // Ends at the data chunk, or with no format when a header can no longer be read, as in a file
    // without one.
    for (;;) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
        const uint32_t size = ReadLe32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
            channels = ReadLe16(fmt.data() + 2);
            frequency = static_cast<int>(ReadLe32(fmt.data() + 4));
            blockAlign = ReadLe16(fmt.data() + 12);
            // Skips what a longer fmt chunk holds beyond the 16 bytes read. RIFF pads odd-sized
            // chunks with a byte that the size leaves out: size 18 skips 2, size 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // The frame size comes from fmt, so a data chunk that precedes it cannot be measured.
            if (channels <= 0 || frequency <= 0 || blockAlign <= 0) return std::nullopt;
            // A writer that never came back to fill in the size leaves it at 0 or past the end.
            std::error_code ec;
            const auto fileSize = std::filesystem::file_size(file, ec);
            const auto offset = static_cast<uintmax_t>(in.tellg());
            uintmax_t bytes = size;
            // With data starting at byte 44 of a 1044-byte file, a larger claimed size is cut to
            // 1000, which is 250 frames of 4 bytes. If the file size is unavailable, the header's
            // size stands.
            if (!ec && offset + bytes > fileSize) bytes = fileSize > offset ? fileSize - offset : 0;
            return ClipFormat{static_cast<int64_t>(bytes / static_cast<uintmax_t>(blockAlign)), channels,
                              frequency};
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string file, int64_t samples, int channels, int frequency)
    : _name(std::move(name)),
      _file(std::move(file)),
      _samples(samples),
      _channels(channels),
      _frequency(frequency) {}

// Divides in double because a float cannot hold every sample count above 2^24; only the result is
// narrowed.
float AudioClip::length() const {
    return _frequency > 0 ? static_cast<float>(static_cast<double>(_samples) / _frequency) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file, std::string name) {
    if (name.empty()) name = std::filesystem::path(file).stem().string();
    std::optional<ClipFormat> format = ReadOggFormat(file);
    if (!format) format = ReadWavFormat(file);
    if (!format) {
        Debug::LogError("AudioClip: " + file + " is not a readable Ogg Vorbis or WAV file");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), file, format->samples, format->channels,
                                       format->frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int64_t samples, int channels, int frequency) {
    // Zero samples is accepted and gives a clip of length 0.
    if (samples < 0 || channels <= 0 || frequency <= 0) {
        Debug::LogError("AudioClip: cannot create \"" + name + "\" with that format");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::string(), samples, channels, frequency);
}

bool AudioClip::LoadAudioData() const {
    return AudioBackend::Current()->Preload(*this);
}

void AudioClip::RegisterResourceLoader() {
    // The static's initialiser runs once, even with concurrent callers, so repeated calls do not
    // register the loader again.
    static const bool registered = [] {
        Resources::RegisterLoader<AudioClip>(
            {".ogg", ".wav"}, [](const std::string& file, const std::string& path) {
                // The clip's name is the last part of its resource path, as "bg_02" for "Sound/bg_02".
                const auto slash = path.rfind('/');
                return FromFile(file, slash == std::string::npos ? path : path.substr(slash + 1));
            });
        return true;
    }();
    (void)registered;
}

namespace {
// Registered as soon as the audio library is part of the program.
[[maybe_unused]] const bool audioClipLoaderRegistered = (AudioClip::RegisterResourceLoader(), true);
}  // namespace

}  // namespace Engine
