#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

// The shared pool of worker threads for work off the main thread (file reads, image encoding).
// Hand results back with MainThreadDispatcher::Enqueue. A task that throws is logged and dropped.
class ThreadPool {
public:
    static void Enqueue(std::function<void()> task);
    // Blocks until every task queued so far has finished (tests, shutdown).
    static void WaitIdle();
    static size_t ThreadCount();
};

}  // namespace Engine
