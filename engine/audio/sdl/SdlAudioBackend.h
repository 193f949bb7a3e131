#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// Plays sources for real through SDL2_mixer: each voice is one mixer channel, each clip is decoded
// once into a chunk and shared by every voice that plays it. Play positions are counted from the
// bytes the mixer has actually taken from the channel, so time() follows what the device played.
//
//     if (auto sdl = Engine::SdlAudioBackend::Open()) Engine::AudioBackend::SetCurrent(sdl);
//
// The device stays open while the backend or any of its voices is alive. SDL_mixer has one device
// per process, so a second Open while one is open shares it.
class SdlAudioBackend : public AudioBackend {
public:
    struct Device;

    // Opens the audio device at `frequency` Hz, stereo, 16-bit. Null (and a log line with SDL's
    // reason) when there is no usable device; the caller then keeps the null backend.
    static std::shared_ptr<SdlAudioBackend> Open(int frequency = 44100, int bufferFrames = 1024);

    explicit SdlAudioBackend(std::shared_ptr<Device> device);
    ~SdlAudioBackend() override;

    std::unique_ptr<AudioVoice> CreateVoice() override;
    std::string_view name() const override { return "sdl"; }
    bool Preload(const AudioClip& clip) override;

    // The format the device was opened with.
    int deviceFrequency() const;
    int deviceChannels() const;
    // How many distinct clips have been decoded so far.
    size_t decodedClipCount() const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    std::string driverName() const;

private:
    std::shared_ptr<Device> _device;
};

}  // namespace Engine
