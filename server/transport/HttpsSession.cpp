#include "server/transport/HttpsSession.h"

#include <atomic>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <unordered_map>

#include "server/config/ServerConfig.h"
#include "server/ops/LogLine.h"
#include "server/ops/Metrics.h"
#include "server/transport/GameService.h"
#include "server/transport/RequestLog.h"

namespace PawmarkServer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

// Outside text in a log line: printable ASCII only, so nobody can forge extra lines.
std::string LogSafe(std::string_view text) {
    std::string safe;
    for (const char ch : text.substr(0, 64)) safe += (ch >= 0x21 && ch <= 0x7e) ? ch : '?';
    return safe;
}

// The operation posted to each path of the shared vocabulary.
const std::unordered_map<std::string, NetworkProtocolType>& Routes() {
    static const auto routes = [] {
        std::unordered_map<std::string, NetworkProtocolType> map;
        for (const auto& entry : Pawmark::Common::EnumTraits<NetworkProtocolType>::entries) {
            map.emplace(std::string(entry.stringValue), entry.value);
        }
        return map;
    }();
    return routes;
}

// A request the parser refused (too large a header or body, not HTTP): it gets an error reply. The
// peer closing the connection, before or within a request, gets none.
bool IsRefusedRequest(const boost::system::error_code& error) {
    if (error.category() != make_error_code(http::error::bad_target).category()) return false;
    return error != http::error::end_of_stream && error != http::error::partial_message &&
           error != http::error::need_more;
}

constexpr int32_t kParameterError = static_cast<int32_t>(NetworkErrorCode::PARAMETER_ERROR);

}  // namespace

HttpsSession::HttpsSession(asio::ip::tcp::socket socket, asio::ssl::context& tls, SessionShared& shared)
    : _stream(std::move(socket), tls), _shared(shared) {
    ++_shared.openConnections;
}

HttpsSession::~HttpsSession() {
    --_shared.openConnections;
}

void HttpsSession::Start() {
    // Start on the connection's own I/O thread, where every later step runs.
    asio::dispatch(_stream.get_executor(), [self = shared_from_this()] {
        beast::get_lowest_layer(self->_stream)
            .expires_after(std::chrono::milliseconds(self->_shared.config.requestTimeoutMs));
        self->_stream.async_handshake(
            asio::ssl::stream_base::server,
            [self](const boost::system::error_code& error) { self->OnHandshake(error); });
    });
}

void HttpsSession::OnHandshake(const boost::system::error_code& error) {
    if (error) return Close();
    ReadHeader();
}

void HttpsSession::ReadHeader() {
    if (_shared.stopping) return Close();
    _parser.emplace();
    _parser->header_limit(static_cast<std::uint32_t>(_shared.config.headerLimitBytes));
    _parser->body_limit(MAX_BODY_BYTES);
    // The first request follows the handshake at once; later ones may wait an idle keep-alive time.
    const int waitMs = _firstRequest ? _shared.config.requestTimeoutMs : _shared.config.idleTimeoutMs;
    beast::get_lowest_layer(_stream).expires_after(std::chrono::milliseconds(waitMs));
    http::async_read_header(_stream, _buffer, *_parser,
                            [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                self->OnHeader(error);
                            });
}

void HttpsSession::OnHeader(const boost::system::error_code& error) {
    _firstRequest = false;
    _requestStart = std::chrono::steady_clock::now();
    _method = "-";
    _path = "-";
    if (IsRefusedRequest(error)) {
        // Too large or not HTTP: one error reply, then the connection ends.
        _drainBeforeClose = true;
        if (_parser->is_header_done()) {
            _method = LogSafe(_parser->get().method_string());
            _path = LogSafe(_parser->get().target());
        }
        return Reply(400, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
                     kParameterError, {}, true);
    }
    if (error) return Close();  // timed out, closed or broken: nothing to answer
    _method = LogSafe(_parser->get().method_string());
    _path = LogSafe(_parser->get().target());
    // The body has its own deadline from here: a lying Content-Length holds only this connection.
    beast::get_lowest_layer(_stream).expires_after(
        std::chrono::milliseconds(_shared.config.requestTimeoutMs));
    http::async_read(_stream, _buffer, *_parser,
                     [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                         self->OnBody(error);
                     });
}

void HttpsSession::OnBody(const boost::system::error_code& error) {
    if (IsRefusedRequest(error)) {
        _drainBeforeClose = true;
        return Reply(400, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
                     kParameterError, {}, true);
    }
    if (error) return Close();
    const Request& request = _parser->get();
    _keepAlive = request.keep_alive();
    Dispatch(request);
}

void HttpsSession::Dispatch(const Request& request) {
    std::string_view target = request.target();
    if (const auto query = target.find('?'); query != std::string_view::npos)
        target = target.substr(0, query);
    const bool isPost = request.method() == http::verb::post;
    if (target == "/healthz") {
        if (request.method() == http::verb::get) return Reply(200, "ok", "text/plain", 0, {}, false);
        return Reply(405, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
                     kParameterError, {}, false, "GET");
    }
    const auto route = Routes().find(std::string(target));
    if (route == Routes().end()) {
        return Reply(404, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
                     kParameterError, {}, false);
    }
    if (!isPost) {
        return Reply(405, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
                     kParameterError, {}, false, "POST");
    }
    ++_shared.requestsInFlight;
    auto answered = std::make_shared<std::atomic<bool>>(false);
    try {
        // The reply may come from the journal writer's thread: back to this connection's I/O thread.
        _shared.service.Handle(
            route->second, request.body(), [self = shared_from_this(), answered](GameService::Reply reply) {
                if (answered->exchange(true)) return;
                asio::dispatch(self->_stream.get_executor(), [self, reply = std::move(reply)]() mutable {
                    --self->_shared.requestsInFlight;
                    self->Reply(reply.status, std::move(reply.body), "application/json",
                                static_cast<int32_t>(reply.code), reply.userId, false, nullptr,
                                std::move(reply.sharedBody));
                });
            });
    } catch (const std::exception& error) {
        // A request that failed inside (the database unreadable, say) is answered 500 and this
        // I/O thread goes on serving its other connections.
        LogLine("request_failed", LogLine::Level::Error)
            .Add("path", LogSafe(target))
            .Add("reason", error.what())
            .Write();
        if (answered->exchange(true)) return;
        --_shared.requestsInFlight;
        Reply(500, GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json",
              kParameterError, {}, false);
    }
}

void HttpsSession::Reply(int status, std::string body, const char* contentType, int32_t errorCode,
                         const std::string& userId, bool close, const char* allow,
                         std::shared_ptr<const std::string> sharedBody) {
    close = close || !_keepAlive || _shared.stopping;
    // The whole reply in one buffer, so a small one leaves in one TLS record and one system call.
    const std::string statusLine = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status);
    const std::string& sent = sharedBody ? *sharedBody : body;
    const size_t bodySize = sent.size();
    _reply.clear();
    _reply.reserve(bodySize + 160);
    _reply.append(statusLine).append("\r\nSTATUS: ").append(statusLine);
    _reply.append("\r\nContent-Type: ").append(contentType);
    _reply.append("\r\nContent-Length: ").append(std::to_string(bodySize));
    if (allow != nullptr) _reply.append("\r\nAllow: ").append(allow);
    if (close) _reply.append("\r\nConnection: close");
    _reply.append("\r\n\r\n").append(sent);

    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - _requestStart);
    if (_shared.metrics != nullptr) _shared.metrics->CountRequest(_path, status, errorCode, elapsed);
    _shared.log.Add(LogLine("request")
                        .Add("method", _method)
                        .Add("path", _path)
                        .Add("user", userId.empty() ? std::string("-") : LogSafe(userId))
                        .Add("status", status)
                        .Add("error", errorCode)
                        .Add("us", static_cast<int64_t>(elapsed.count()))
                        .Text());

    beast::get_lowest_layer(_stream).expires_after(
        std::chrono::milliseconds(_shared.config.requestTimeoutMs));
    asio::async_write(_stream, asio::buffer(_reply),
                      [self = shared_from_this(), close](const boost::system::error_code& error,
                                                         std::size_t) { self->OnWritten(error, close); });
}

void HttpsSession::OnWritten(const boost::system::error_code& error, bool close) {
    if (error) return Close();
    if (close && _drainBeforeClose) {
        beast::get_lowest_layer(_stream).expires_after(std::chrono::milliseconds(500));
        return Drain();
    }
    if (close) return Close();
    // Nothing of the reply is kept while the connection waits for its next request.
    std::string().swap(_reply);
    if (_buffer.size() == 0) _buffer.shrink_to_fit();
    ReadHeader();
}

void HttpsSession::Drain() {
    constexpr size_t kMostDrained = 1 << 20;
    _buffer.consume(_buffer.size());
    _stream.async_read_some(
        _buffer.prepare(16 * 1024),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t read) {
            self->_drained += read;
            if (error || self->_drained > kMostDrained) return self->Close();
            self->Drain();
        });
}

void HttpsSession::Close() {
    // A short, bounded TLS goodbye; the socket closes when the last handler lets go of the session.
    beast::get_lowest_layer(_stream).expires_after(std::chrono::milliseconds(500));
    _stream.async_shutdown([self = shared_from_this()](const boost::system::error_code&) {
        boost::system::error_code ignored;
        beast::get_lowest_layer(self->_stream).socket().close(ignored);
    });
}

}  // namespace PawmarkServer
