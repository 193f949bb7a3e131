/*
 * Stands in for a network by moving requests between two queues. Start records a request as
 * waiting, an answer moves it to the answered queue, and Poll hands the stored replies to
 * WebRequest::Finish. No path finishes a request outside Poll, even when the responder answers it
 * during Start.
 */
#include "engine/net/FakeWebBackend.h"

#include <algorithm>

namespace Engine {

namespace {

const char* ReasonPhrase(int32_t status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

}  // namespace

void FakeWebBackend::Start(const std::shared_ptr<WebRequest>& request) {
    _started.push_back(request);
    // Must come before the responder runs, because Answer accepts only requests found in the
    // waiting list.
    _waiting.push_back(request);
    if (_responder) {
        if (std::optional<WebRequest::Reply> reply = _responder(*request)) {
            Answer(request, std::move(*reply));
        }
    }
}

void FakeWebBackend::Poll() {
    // Only the answers given before this poll: a callback that answers another request delivers it
    // on the next poll, as a transfer finishing meanwhile would be.
    std::deque<Answered> due = std::move(_answered);
    // A moved-from deque has no guaranteed content; clearing it gives callbacks an empty queue to
    // add to.
    _answered.clear();
    for (Answered& answered : due) {
        answered.request->Finish(std::move(answered.reply));
    }
}

bool FakeWebBackend::Answer(const std::shared_ptr<WebRequest>& request, WebRequest::Reply reply) {
    // Matches by pointer, not by content. Once answered, a request has left the list, so a second
    // answer returns false and the first one stands.
    const auto found = std::find(_waiting.begin(), _waiting.end(), request);
    if (found == _waiting.end()) {
        return false;
    }
    _waiting.erase(found);
    _answered.push_back({request, std::move(reply)});
    return true;
}

bool FakeWebBackend::Respond(const std::shared_ptr<WebRequest>& request, int32_t status, std::string body,
                             WebRequest::Headers headers) {
    return Answer(request, HttpReply(status, std::move(body), std::move(headers)));
}

bool FakeWebBackend::Fail(const std::shared_ptr<WebRequest>& request, std::string error) {
    return Answer(request, WebRequest::Reply::TransportError(std::move(error)));
}

WebRequest::Reply FakeWebBackend::HttpReply(int32_t status, std::string body, WebRequest::Headers headers) {
    // The error stays empty even for a status such as 500; WebRequest::Finish fills it in from the
    // status line.
    return {.error = {},
            .responseCode = status,
            .statusLine = StatusLine(status),
            .headers = std::move(headers),
            .text = std::move(body)};
}

std::string FakeWebBackend::StatusLine(int32_t status) {
    // 404 gives "HTTP/1.1 404 Not Found", while a status not in the table, such as 418, gives
    // "HTTP/1.1 418 Unknown".
    return "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status);
}

}  // namespace Engine
