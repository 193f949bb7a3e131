#pragma once

#include "engine/net/WebBackend.h"
#include "engine/net/WebRequest.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// A scripted backend for tests. Started requests wait until the test answers them (with a status
// line, headers and body, or with a transport error text), in any order; answers are delivered on
// the next Poll, in the order they were given, exactly like finished transfers of the real backend.
// A responder function can answer requests as they start.
class FakeWebBackend : public WebBackend {
public:
    // Answers a request as it starts, or returns nothing to leave it waiting.
    using Responder = std::function<std::optional<WebRequest::Reply>(const WebRequest&)>;

    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Poll() override;
    std::size_t InFlight() const override { return _waiting.size() + _answered.size(); }

    // Queues the answer for a waiting request; false when the request is not waiting here.
    bool Answer(const std::shared_ptr<WebRequest>& request, WebRequest::Reply reply);
    bool Respond(const std::shared_ptr<WebRequest>& request, int32_t status, std::string body,
                 WebRequest::Headers headers = {});
    bool Fail(const std::shared_ptr<WebRequest>& request, std::string error);

    void SetResponder(Responder responder) { _responder = std::move(responder); }

    // Requests that wait for an answer, oldest first.
    const std::vector<std::shared_ptr<WebRequest>>& Waiting() const { return _waiting; }
    // Every request started here, oldest first.
    const std::vector<std::shared_ptr<WebRequest>>& Started() const { return _started; }

    // A reply with this status, the status line "HTTP/1.1 <status> <reason>", the headers and body.
    static WebRequest::Reply HttpReply(int32_t status, std::string body, WebRequest::Headers headers = {});
    static std::string StatusLine(int32_t status);

private:
    struct Answered {
        std::shared_ptr<WebRequest> request;
        WebRequest::Reply reply;
    };

    std::vector<std::shared_ptr<WebRequest>> _started;
    std::vector<std::shared_ptr<WebRequest>> _waiting;
    std::deque<Answered> _answered;
    Responder _responder;
};

}  // namespace Engine
