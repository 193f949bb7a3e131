#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PawmarkServer {

// The request log off the request path: serving threads only append a line to a queue, and one writer
// thread hands the lines to the engine log in batches, every few milliseconds or once many lines wait,
// so that a request wakes no thread and costs no write of its own. Lines still queued at destruction
// are written first.
class RequestLog {
public:
    RequestLog();
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Add(std::string line);
    // Waits until every line added so far has been written.
    void Flush();

private:
    void WriterLoop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::vector<std::string> _queue;
    size_t _added = 0;
    size_t _done = 0;
    bool _flushWanted = false;
    bool _stopping = false;
    std::thread _writer;
};

}  // namespace PawmarkServer
