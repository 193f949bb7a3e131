/*
 * Runs queued functions on a fixed set of worker threads. The public calls go to a single Pool,
 * made on first use; one mutex guards its queue, its stop flag and its count of unfinished tasks.
 * Workers sleep on _wake until there is work, and WaitIdle sleeps on _idle until the count reaches
 * zero.
 */
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Debug.h"

namespace Engine {

namespace {

class Pool {
public:
    explicit Pool(size_t threads) {
        for (size_t i = 0; i < threads; ++i) _workers.emplace_back([this] { Work(); });
    }
    // Tasks still queued are run before the threads end, because a worker leaves only when the
    // queue is empty.
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& t : _workers) t.join();
    }
    void Enqueue(std::function<void()> task) {
        {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(task));
            ++_unfinished;
        }
        _wake.notify_one();
    }
    // The count covers queued and running tasks, so a call from inside a task would wait for
    // itself and never end.
    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _unfinished == 0; });
    }
    size_t size() const { return _workers.size(); }

private:
    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
                if (_tasks.empty()) return;  // stopping, and nothing left
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            // An exception leaving a thread function would end the program, and the count below
            // must drop even after a failure.
            try {
                task();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("A worker task failed: ") + e.what());
            } catch (...) {
                Debug::LogError("A worker task failed");
            }
            {
                std::lock_guard lock(_mutex);
                --_unfinished;
                if (_unfinished == 0) _idle.notify_all();
            }
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _tasks;
    size_t _unfinished = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

Pool& ThePool() {
    // One core, or 0 for unknown, gives 2 threads; 16 gives 8.
    static Pool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8));
    return pool;
}

}  // namespace

void ThreadPool::Enqueue(std::function<void()> task) {
    if (task) ThePool().Enqueue(std::move(task));
}

void ThreadPool::WaitIdle() {
    ThePool().WaitIdle();
}

size_t ThreadPool::ThreadCount() {
    return ThePool().size();
}

}  // namespace Engine
