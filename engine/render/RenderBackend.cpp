/*
 * Holds the current backend in a mutex-guarded slot that is filled with a null backend on first
 * use.
 */
#include "engine/render/RenderBackend.h"

#include <mutex>

#include "engine/core/Camera.h"
#include "engine/render/NullRenderBackend.h"

namespace Engine {

namespace {
struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<RenderBackend> backend;
};
BackendSlot& Slot() {
    static BackendSlot* s = new BackendSlot();
    return *s;
}
}  // namespace

std::shared_ptr<RenderBackend> RenderBackend::Current() {
    auto& s = Slot();
    std::lock_guard lock(s.mutex);
    if (!s.backend) s.backend = std::make_shared<NullRenderBackend>();
    // Returned as a shared copy, so a backend replaced during a draw lives until its caller is
    // done.
    return s.backend;
}

void RenderBackend::SetCurrent(std::shared_ptr<RenderBackend> backend) {
    {
        auto& s = Slot();
        std::lock_guard lock(s.mutex);
        s.backend = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
    }
    // Looks up the backend on every call instead of capturing it, so the hook follows later
    // changes.
    Camera::SetRenderer([](Camera& camera) { RenderBackend::Current()->RenderCamera(camera); });
}

}  // namespace Engine
