/*
 * Keeps the one shared text backend behind a mutex and fills an empty slot with a null backend, so
 * callers get a non-null pointer.
 */
#include "engine/text/TextBackend.h"

#include <mutex>

#include "engine/text/NullTextBackend.h"

namespace Engine {

namespace {

struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<TextBackend> current;
};

BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

}  // namespace

std::shared_ptr<TextBackend> TextBackend::Current() {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    if (!slot.current) slot.current = std::make_shared<NullTextBackend>();
    // The returned copy keeps the backend alive for its holder even after SetCurrent replaces it.
    return slot.current;
}

void TextBackend::SetCurrent(std::shared_ptr<TextBackend> backend) {
    BackendSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.current = backend ? std::move(backend) : std::make_shared<NullTextBackend>();
}

}  // namespace Engine
