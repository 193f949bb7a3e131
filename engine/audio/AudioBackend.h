#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioVoice.h"

namespace Engine {

// Where AudioSources make their sound. The null backend is installed until the application
// installs a real one (engine/audio/sdl); tests run on the null backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    virtual std::string_view name() const = 0;
    // Gets the clip ready to play at once (a real backend decodes it now rather than at its first
    // Play). False when the clip cannot be played on this backend.
    virtual bool Preload(const AudioClip& clip) = 0;

    // The backend new sounds are played on.
    static std::shared_ptr<AudioBackend> Current();
    // Installs a backend; null puts the null backend back. Sources pick the new backend up at their
    // next Play; voices already made keep sounding on the backend that made them until then.
    static void SetCurrent(std::shared_ptr<AudioBackend> backend);
};

}  // namespace Engine
