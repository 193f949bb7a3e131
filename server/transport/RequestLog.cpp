#include "server/transport/RequestLog.h"

#include "engine/base/Debug.h"

namespace PawmarkServer {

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
    }
    _wake.notify_one();
}

void RequestLog::Flush() {
    std::unique_lock lock(_mutex);
    const size_t target = _added;
    _written.wait(lock, [&] { return _done >= target; });
}

void RequestLog::WriterLoop() {
    std::vector<std::string> batch;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty() && _stopping) return;
        batch.swap(_queue);
        lock.unlock();
        for (const auto& line : batch) Engine::Debug::Log(line);
        const size_t count = batch.size();
        batch.clear();
        lock.lock();
        _done += count;
        _written.notify_all();
    }
}

}  // namespace PawmarkServer
