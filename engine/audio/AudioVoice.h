#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace Engine {

// One playing channel of a backend, owned by an AudioSource. A voice plays one clip at a time.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;

    // Starts the clip from its beginning; whatever the voice was playing is cut off. A null clip
    // just stops the voice.
    virtual void Play(const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    // Stops and rewinds.
    virtual void Stop() = 0;
    // Holds the position; Resume continues from it. Both do nothing when the voice is not playing.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // The loudness 0 … 1 (an AudioSource passes 0 while muted).
    virtual void SetVolume(float volume) = 0;
    virtual void SetLoop(bool loop) = 0;

    // Sounding now: started, not paused, not stopped and (when not looping) not yet at the end.
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
    // The play position within the clip in seconds (0 when stopped or finished).
    virtual float time() const = 0;
};

}  // namespace Engine
