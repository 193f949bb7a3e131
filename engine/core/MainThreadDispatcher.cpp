/*
 * Collects callbacks from any thread in a mutex-guarded queue and runs them in batches on
 * whichever thread calls RunPending. The queue object also remembers the thread that first touched
 * it, which IsMainThread compares against.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/base/Debug.h"

namespace Engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
    // The thread that first loaded the engine is the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
};
Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}
// Makes sure the main thread is recorded on the thread that starts the program.
const bool kMainThreadRecorded = (TheQueue(), true);
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    if (!action) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

bool MainThreadDispatcher::IsMainThread() {
    return std::this_thread::get_id() == TheQueue().mainThread;
}

size_t MainThreadDispatcher::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

size_t MainThreadDispatcher::RunPending() {
    Queue& q = TheQueue();
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(q.mutex);
        // Taking the whole batch in one swap lets the actions run without the lock; an action that
        // calls Enqueue would otherwise lock this non-recursive mutex twice. A Clear from inside
        // an action doesn't stop the rest of the batch.
        now.swap(q.actions);
    }
    for (auto& action : now) {
        // A throwing action is logged and the ones after it still run; it counts in the result
        // too.
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("A main-thread action failed: ") + e.what());
        } catch (...) {
            Debug::LogError("A main-thread action failed");
        }
    }
    return now.size();
}

void MainThreadDispatcher::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.clear();
}

}  // namespace Engine
