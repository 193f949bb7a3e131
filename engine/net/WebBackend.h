#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

class WebRequest;

// Carries web requests for WebRequest: the libcurl backend in the application, FakeWebBackend in
// tests. Everything runs on the main thread: Start never blocks, and a started request is finished
// (WebRequest::Finish) only from inside Poll, which the frame loop calls once per frame.
class WebBackend {
public:
    virtual ~WebBackend() = default;

    // Takes over a new request and returns at once.
    virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
    // Advances the transfers and finishes those that are complete, in the order they completed.
    virtual void Poll() = 0;
    // Requests started and not yet finished.
    virtual std::size_t InFlight() const = 0;
};

}  // namespace Engine
