#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Debug.h"

namespace Engine {

namespace {

// A clip decoded into the device's format. Created clips (no file) get a silent buffer of their
// length that this record owns.
struct DecodedClip {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> silence;
};

}  // namespace

// The open mixer and what it decoded; freed (and the device closed) when the last user lets go.
struct SdlAudioBackend::Device {
    int frequency = 0;
    int channels = 0;
    int bytesPerFrame = 0;
    std::mutex mutex;  // chunks and channel numbers; main thread in practice
    std::map<std::string, DecodedClip> chunks;
    std::vector<int> freeChannels;
    int allocatedChannels = 0;

    ~Device() {
        Mix_HaltChannel(-1);
        for (auto& [key, clip] : chunks)
            if (clip.chunk) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int AcquireChannel() {
        std::lock_guard lock(mutex);
        if (freeChannels.empty()) {
            const int grown = allocatedChannels + 8;
            Mix_AllocateChannels(grown);
            for (int c = grown - 1; c >= allocatedChannels; --c) freeChannels.push_back(c);
            allocatedChannels = grown;
        }
        const int channel = freeChannels.back();
        freeChannels.pop_back();
        return channel;
    }
    void ReleaseChannel(int channel) {
        std::lock_guard lock(mutex);
        freeChannels.push_back(channel);
    }

    // The decoded chunk of a clip, decoding it on first use; null when the file cannot be decoded.
    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        std::lock_guard lock(mutex);
        std::string key = clip.file();
        // Created clips are silence: one buffer serves every clip of the same length.
        if (key.empty())
            key = "silence:" + std::to_string(clip.samples()) + "/" + std::to_string(clip.frequency());
        if (auto it = chunks.find(key); it != chunks.end()) return it->second.chunk;
        DecodedClip decoded;
        if (!clip.file().empty()) {
            // The file handle stays ours to close: the mixer does not release it when it cannot decode.
            if (SDL_RWops* file = SDL_RWFromFile(clip.file().c_str(), "rb")) {
                decoded.chunk = Mix_LoadWAV_RW(file, 0);
                SDL_RWclose(file);
            }
            if (!decoded.chunk)
                Debug::LogError("SdlAudioBackend: cannot decode " + clip.file() + ": " + Mix_GetError());
        } else {
            const double frames =
                std::ceil(static_cast<double>(clip.samples()) * frequency / clip.frequency());
            decoded.silence.assign(static_cast<size_t>(frames) * static_cast<size_t>(bytesPerFrame), 0);
            if (!decoded.silence.empty())
                decoded.chunk =
                    Mix_QuickLoad_RAW(decoded.silence.data(), static_cast<Uint32>(decoded.silence.size()));
        }
        Mix_Chunk* chunk = decoded.chunk;
        chunks.emplace(std::move(key), std::move(decoded));
        return chunk;
    }
};

namespace {

std::mutex& OpenMutex() {
    static std::mutex m;
    return m;
}
std::weak_ptr<SdlAudioBackend::Device>& OpenDevice() {
    static std::weak_ptr<SdlAudioBackend::Device> device;
    return device;
}

// Counts the bytes the mixer takes from a channel; runs on SDL's audio thread.
void CountPlayedBytes(int, void*, int length, void* counter) {
    static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(static_cast<uint64_t>(length),
                                                            std::memory_order_relaxed);
}

class SdlAudioVoice : public AudioVoice {
public:
    explicit SdlAudioVoice(std::shared_ptr<SdlAudioBackend::Device> device)
        : _device(std::move(device)), _channel(_device->AcquireChannel()) {
        Mix_HaltChannel(_channel);
        Mix_Volume(_channel, MIX_MAX_VOLUME);
    }
    ~SdlAudioVoice() override {
        Mix_HaltChannel(_channel);
        Mix_UnregisterAllEffects(_channel);  // the counter goes away with this voice
        _device->ReleaseChannel(_channel);
    }

    void Play(const std::shared_ptr<AudioClip>& clip, bool loop) override {
        _loop = loop;
        Mix_HaltChannel(_channel);
        _chunk = nullptr;
        _clip = clip;
        if (!clip) return;
        Mix_Chunk* chunk = _device->ChunkOf(*clip);
        if (!chunk) return;
        // The counter goes on the halted channel before it starts, so no byte escapes it; the mixer
        // drops it by itself when the channel ends or is halted.
        Mix_UnregisterAllEffects(_channel);
        _played.store(0);
        Mix_RegisterEffect(_channel, CountPlayedBytes, nullptr, &_played);
        if (Mix_PlayChannel(_channel, chunk, loop ? -1 : 0) == _channel) {
            _chunk = chunk;
        } else {
            Mix_UnregisterAllEffects(_channel);
            Debug::LogError(std::string("SdlAudioBackend: cannot play ") + clip->name() + ": " +
                            Mix_GetError());
        }
    }
    void Stop() override {
        Mix_HaltChannel(_channel);
        _chunk = nullptr;
        _played.store(0);
    }
    void Pause() override {
        if (isPlaying()) Mix_Pause(_channel);
    }
    void Resume() override {
        if (isPaused()) Mix_Resume(_channel);
    }
    void SetVolume(float volume) override {
        Mix_Volume(_channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
    // The mixer fixes the repeat count when a channel starts, so a change applies from the next Play.
    void SetLoop(bool loop) override { _loop = loop; }

    bool isPlaying() const override { return Started() && !Mix_Paused(_channel); }
    bool isPaused() const override { return Started() && Mix_Paused(_channel); }
    float time() const override {
        if (!Started() || _chunk->alen == 0) return 0.0f;
        uint64_t bytes = _played.load(std::memory_order_relaxed);
        bytes %= _chunk->alen;
        const double frames = static_cast<double>(bytes) / _device->bytesPerFrame;
        return static_cast<float>(frames / _device->frequency);
    }

private:
    bool Started() const {
        return _chunk != nullptr && Mix_Playing(_channel) != 0 && Mix_GetChunk(_channel) == _chunk;
    }

    std::shared_ptr<SdlAudioBackend::Device> _device;
    int _channel;
    std::shared_ptr<AudioClip> _clip;
    Mix_Chunk* _chunk = nullptr;
    bool _loop = false;
    std::atomic<uint64_t> _played{0};
};

}  // namespace

std::shared_ptr<SdlAudioBackend> SdlAudioBackend::Open(int frequency, int bufferFrames) {
    std::lock_guard lock(OpenMutex());
    if (auto shared = OpenDevice().lock()) return std::make_shared<SdlAudioBackend>(shared);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("SdlAudioBackend: no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, bufferFrames) != 0) {
        Debug::LogError(std::string("SdlAudioBackend: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::make_shared<Device>();
    Uint16 format = 0;
    Mix_QuerySpec(&device->frequency, &format, &device->channels);
    device->bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * device->channels;
    device->allocatedChannels = Mix_AllocateChannels(-1);
    for (int c = device->allocatedChannels - 1; c >= 0; --c) device->freeChannels.push_back(c);
    OpenDevice() = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    Debug::Log("SdlAudioBackend: playing on " + std::string(driver ? driver : "?") + " at " +
               std::to_string(device->frequency) + " Hz, " + std::to_string(device->channels) + " channels");
    return std::make_shared<SdlAudioBackend>(device);
}

SdlAudioBackend::SdlAudioBackend(std::shared_ptr<Device> device) : _device(std::move(device)) {}

SdlAudioBackend::~SdlAudioBackend() = default;

std::unique_ptr<AudioVoice> SdlAudioBackend::CreateVoice() {
    return std::make_unique<SdlAudioVoice>(_device);
}

bool SdlAudioBackend::Preload(const AudioClip& clip) {
    return _device->ChunkOf(clip) != nullptr;
}

size_t SdlAudioBackend::decodedClipCount() const {
    std::lock_guard lock(_device->mutex);
    return _device->chunks.size();
}

int SdlAudioBackend::deviceFrequency() const {
    return _device->frequency;
}
int SdlAudioBackend::deviceChannels() const {
    return _device->channels;
}

std::string SdlAudioBackend::driverName() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver ? driver : "";
}

}  // namespace Engine
