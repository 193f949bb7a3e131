/*
 * Holds a request's state from posting to its single outcome. Post hands the request to the
 * process-wide current backend, which later calls Finish with a reply; that stores the reply,
 * marks the request done and runs the registered callbacks. Whichever of Finish and Abandon comes
 * first settles the request, and the other then has no effect.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/WebBackend.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

// Created on first use, so it is ready even when called while other static objects are being
// initialised.
std::shared_ptr<WebBackend>& CurrentBackend() {
    static std::shared_ptr<WebBackend> backend;
    return backend;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters because tolower is undefined for negative char values other than
               // EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr int32_t kFirstErrorStatus = 400;

}  // namespace

WebRequest::WebRequest(std::string url, std::string body, std::string headerName, std::string headerValue)
    : _url(std::move(url)),
      _body(std::move(body)),
      _headerName(std::move(headerName)),
      _headerValue(std::move(headerValue)) {}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string headerName,
                                             std::string headerValue) {
    auto request = std::make_shared<WebRequest>(std::move(url), std::move(body), std::move(headerName),
                                                std::move(headerValue));
    // Hold the backend for the call: a callback of another request may replace it meanwhile.
    const std::shared_ptr<WebBackend> backend = CurrentBackend();
    if (backend == nullptr) {
        // The request is already done when the caller receives it, so a callback added afterwards
        // runs inside OnDone.
        request->Finish(Reply::TransportError("no web backend is set"));
    } else {
        backend->Start(request);
    }
    return request;
}

void WebRequest::SetBackend(std::shared_ptr<WebBackend> backend) {
    CurrentBackend() = std::move(backend);
}

std::shared_ptr<WebBackend> WebRequest::Backend() {
    return CurrentBackend();
}

void WebRequest::Poll() {
    // The local reference keeps the backend alive through its own Poll, even if a callback calls
    // SetBackend.
    const std::shared_ptr<WebBackend> backend = CurrentBackend();
    if (backend != nullptr) {
        backend->Poll();
    }
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const Header& header : _reply.headers) {
        if (SameNameIgnoringCase(header.first, name)) {
            return header.second;
        }
    }
    return std::nullopt;
}

void WebRequest::OnDone(DoneCallback callback) {
    if (!callback) {
        return;
    }
    if (_done) {
        callback(*this);
    } else {
        _callbacks.push_back(std::move(callback));
    }
}

void WebRequest::Finish(Reply reply) {
    if (_done) {
        return;
    }
    // A transport error is kept as it is. Otherwise status 404 takes the status line as its error,
    // or "HTTP 404" when that line is empty; 399 and below leave it empty.
    if (reply.error.empty() && reply.responseCode >= kFirstErrorStatus) {
        reply.error =
            reply.statusLine.empty() ? "HTTP " + std::to_string(reply.responseCode) : reply.statusLine;
    }
    // Reply and flag are set before the callbacks run, so they see a finished request and a nested
    // Finish returns early.
    _reply = std::move(reply);
    _done = true;
    // A callback may register further callbacks (they run at once, the request being done); run a copy.
    std::vector<DoneCallback> callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (DoneCallback& callback : callbacks) {
        callback(*this);
    }
}

void WebRequest::Abandon(std::string error) {
    if (_done) {
        return;
    }
    _reply = Reply::TransportError(std::move(error));
    _done = true;
    // Also releases whatever the dropped callbacks had captured.
    _callbacks.clear();
}

}  // namespace Engine
