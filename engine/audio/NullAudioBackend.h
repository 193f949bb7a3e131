#pragma once

#include "engine/audio/AudioBackend.h"

namespace Engine {

// A silent backend for headless runs and tests. Its voices keep play positions exactly as a real
// device would: they advance with the unscaled frame time stepped by World::Step (sound does not
// slow down with the time scale), loop at the clip's length, and a non-looping voice stops at the
// end of its clip.
class NullAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioVoice> CreateVoice() override;
    std::string_view name() const override { return "null"; }
    // Nothing to decode: every clip with a length is ready.
    bool Preload(const AudioClip&) override { return true; }
};

}  // namespace Engine
