/*
 * Passes log lines from many callers to one writer thread through a queue under a mutex. Two
 * running totals, lines added and lines done, let a flush wait for just the lines queued before
 * it. Destruction raises a flag, wakes the writer and joins it.
 */
#include "server/transport/RequestLog.h"

#include <chrono>

#include "engine/base/Debug.h"

namespace PawmarkServer {
namespace {

// How long a line may wait for the writer, and how many lines wake it sooner.
constexpr std::chrono::milliseconds kWritePeriod{20};
constexpr size_t kWakeAtLines = 512;

}  // namespace

RequestLog::RequestLog() : _writer([this] { WriterLoop(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _writer.join();
}

void RequestLog::Add(std::string line) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(line));
        ++_added;
        // Only the line that brings the queue to exactly 512 wakes the writer, so a longer backlog
        // causes no further wake-ups.
        if (_queue.size() != kWakeAtLines) return;
    }
    _wake.notify_one();
}

void RequestLog::Flush() {
    std::unique_lock lock(_mutex);
    const size_t target = _added;
    if (_done >= target) return;
    _flushWanted = true;
    _wake.notify_one();
    _written.wait(lock, [&] { return _done >= target; });
}

void RequestLog::WriterLoop() {
    std::vector<std::string> batch;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait_for(lock, kWritePeriod,
                       [this] { return _stopping || _flushWanted || _queue.size() >= kWakeAtLines; });
        if (_queue.empty() && _stopping) return;
        _flushWanted = false;
        if (_queue.empty()) continue;
        // The swap leaves the queue with the emptied batch and its capacity; the write then runs
        // unlocked, so Add is not held up by it.
        batch.swap(_queue);
        lock.unlock();
        Engine::Debug::LogLines(batch);
        const size_t count = batch.size();
        batch.clear();
        lock.lock();
        _done += count;
        _written.notify_all();
    }
}

}  // namespace PawmarkServer
