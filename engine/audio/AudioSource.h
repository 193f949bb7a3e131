#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/GameObject.h"

namespace Engine {

class AudioBackend;

// A sound channel on an object: plays its clip on the current audio backend, once or looping, at
// its volume. Template fields: "clip" (a resource path, loaded when the component wakes), "loop",
// "volume", "mute", "playOnAwake". Methods by name: "Play", "Stop", "Pause", "UnPause".
class AudioSource : public Component {
public:
    static void RegisterMembers(TypeInfo<AudioSource>& t);

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // A different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    float volume() const { return _volume; }
    // Clamped to 0 … 1.
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Plays the clip from its start, cutting off what was playing. Without a clip it only stops;
    // on a disabled source or inactive object nothing plays (and a log line says so).
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // Sounding now (false while paused and after a one-shot clip has ended).
    bool isPlaying() const;
    // The play position within the clip in seconds.
    float time() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The voice on the current backend, made anew when the backend was replaced.
    AudioVoice& Voice();
    void ApplyVolume();

    std::shared_ptr<AudioClip> _clip;
    std::string _clipPath;
    bool _loop = false;
    float _volume = 1.0f;
    bool _mute = false;
    bool _playOnAwake = false;
    std::unique_ptr<AudioVoice> _voice;
    std::weak_ptr<AudioBackend> _voiceBackend;
};

}  // namespace Engine
