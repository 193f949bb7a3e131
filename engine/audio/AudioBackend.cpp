/*
 * Holds the process-wide current backend behind a mutex and falls back to a null backend when none
 * is installed.
 */
#include "engine/audio/AudioBackend.h"

#include <mutex>

#include "engine/audio/NullAudioBackend.h"

namespace Engine {

namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<AudioBackend> current;
};

// Built at the first call, so other files' static initialisers can use it.
BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

}  // namespace

std::shared_ptr<AudioBackend> AudioBackend::Current() {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.current) slot.current = std::make_shared<NullAudioBackend>();
    // The returned copy keeps the backend alive if SetCurrent replaces it meanwhile.
    return slot.current;
}

void AudioBackend::SetCurrent(std::shared_ptr<AudioBackend> backend) {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.current = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

}  // namespace Engine
