#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// A sound asset: an Ogg Vorbis or WAV file under the resource root, loaded by resource path
// ("Sound/bg_02" finds "Sound/bg_02.ogg", else ".wav") through Resources::Load<AudioClip>. The clip
// knows its format and length from the file's header; decoding the samples is the backend's
// business, so the null backend never decodes anything.
class AudioClip {
public:
    // Reads the header of an .ogg or .wav file. Null (and a log line) when the file cannot be read
    // or is not a sound file of either kind.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file, std::string name = {});
    // A clip without a file, of the given length: silence on a real device. For generated sounds
    // and tests.
    static std::shared_ptr<AudioClip> Create(std::string name, int64_t samples, int channels, int frequency);

    // Has the current audio backend decode the clip now, so that its first Play does no loading.
    // False when the backend cannot play it.
    bool LoadAudioData() const;

    // Makes Resources::Load<AudioClip> work; safe to call more than once.
    static void RegisterResourceLoader();

    const std::string& name() const { return _name; }
    // The file the clip was read from ("" for a created clip).
    const std::string& file() const { return _file; }
    // Length in seconds.
    float length() const;
    // Sample frames per channel.
    int64_t samples() const { return _samples; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }

    AudioClip(std::string name, std::string file, int64_t samples, int channels, int frequency);

private:
    std::string _name;
    std::string _file;
    int64_t _samples;
    int _channels;
    int _frequency;
};

}  // namespace Engine
