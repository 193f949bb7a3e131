/*
 * Holds the process-wide video backend behind a mutex, creating the null backend on first request
 * if none was set.
 */
#include "engine/video/VideoBackend.h"

#include <mutex>

#include "engine/video/NullVideoBackend.h"

namespace Engine {

namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<VideoBackend> current;
};

BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

}  // namespace

std::shared_ptr<VideoBackend> VideoBackend::Current() {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.current) slot.current = std::make_shared<NullVideoBackend>();
    // Returned as a shared pointer, so a caller's backend stays alive even if SetCurrent replaces
    // it meanwhile.
    return slot.current;
}

void VideoBackend::SetCurrent(std::shared_ptr<VideoBackend> backend) {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.current = backend ? std::move(backend) : std::make_shared<NullVideoBackend>();
}

}  // namespace Engine
