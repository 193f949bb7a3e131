#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

// Actions queued from any thread run on the main thread at the start of the next frame's Step, in
// the order queued. Actions queued while the queue runs wait for the frame after.
class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> action);
    static bool IsMainThread();
    static size_t PendingCount();
    // Runs what is queued now (World::Step does this); returns how many ran.
    static size_t RunPending();
    static void Clear();
};

}  // namespace Engine
