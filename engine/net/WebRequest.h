#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class WebBackend;

// One asynchronous HTTPS POST of a byte body with one request header, and, once finished, its reply.
//
//   auto request = Engine::WebRequest::Post(url, body, "Content-Type", "application/json");
//   co_await request;                      // inside an Engine::Routine: resumes once IsDone()
//   if (request->error().empty()) { ... request->text() ... }
//
// Requests are carried by the current backend (SetBackend) and finish on the main thread inside
// WebRequest::Poll(), which the application's frame loop calls once per frame. A request cannot be
// cancelled; it always finishes, with a reply or with an error text.
class WebRequest {
public:
    using Header = std::pair<std::string, std::string>;
    using Headers = std::vector<Header>;
    using DoneCallback = std::function<void(WebRequest&)>;

    // What a backend found out about a request.
    struct Reply {
        std::string error;         // transport error text; empty when a reply arrived
        int32_t responseCode = 0;  // HTTP status, 0 when no reply arrived
        std::string statusLine;    // the reply's status line without its line break, e.g. "HTTP/1.1 200 OK"
        Headers headers;           // reply headers in the order and spelling received
        std::string text;          // reply body

        // A request that got no reply, only this transport error text.
        static Reply TransportError(std::string error) {
            Reply reply;
            reply.error = std::move(error);
            return reply;
        }
    };

    WebRequest(std::string url, std::string body, std::string headerName, std::string headerValue);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Starts a POST on the current backend and returns at once. With no backend set the request is
    // finished at once with an error.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string headerName = {},
                                            std::string headerValue = {});

    // Replaces the backend that carries new requests (null: none). Requests already started stay with
    // the backend that started them, which the caller keeps polling until they finish.
    static void SetBackend(std::shared_ptr<WebBackend> backend);
    static std::shared_ptr<WebBackend> Backend();
    // Polls the current backend; called once per frame on the main thread.
    static void Poll();

    const std::string& url() const { return _url; }
    const std::string& body() const { return _body; }
    const std::string& headerName() const { return _headerName; }
    const std::string& headerValue() const { return _headerValue; }

    bool IsDone() const { return _done; }
    bool isDone() const { return _done; }
    // Empty on success. A transport failure gives the transport's text; a reply with an HTTP status of
    // 400 or more gives its status line, and still carries the reply's headers and text.
    const std::string& error() const { return _reply.error; }
    int32_t responseCode() const { return _reply.responseCode; }
    const std::string& statusLine() const { return _reply.statusLine; }
    const Headers& responseHeaders() const { return _reply.headers; }
    // The value of the first reply header with this name, compared without regard to case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::string& text() const { return _reply.text; }

    // Runs the callback when the request finishes, or at once when it already has.
    void OnDone(DoneCallback callback);

    // Called by the backend on the main thread, once, while it holds a reference to the request.
    // Applies the HTTP error rule and runs the callbacks; later calls are ignored.
    void Finish(Reply reply);
    // Marks the request finished with an error without running callbacks (a backend going away
    // during shutdown, when the objects behind the callbacks may be gone).
    void Abandon(std::string error);

private:
    std::string _url;
    std::string _body;
    std::string _headerName;
    std::string _headerValue;
    bool _done = false;
    Reply _reply;
    std::vector<DoneCallback> _callbacks;
};

}  // namespace Engine
