#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/common/Protocol.h"

namespace PawmarkServer {

class GameService;
class Metrics;
class RequestLog;
struct ServerConfig;

// What every connection of one server shares: the service, the settings, the log and the counters
// that the connection cap and a clean stop read.
struct SessionShared {
    GameService& service;
    const ServerConfig& config;
    RequestLog& log;
    std::atomic<int> openConnections{0};
    std::atomic<int> requestsInFlight{0};
    std::atomic<bool> stopping{false};
    Metrics* metrics = nullptr;  // counts every answered request when set
};

// One TLS connection: handshake, then requests one after the other (HTTP/1.1 keep-alive), each read
// with its header and body limits and deadlines, answered, logged. Every step is asynchronous and
// holds no thread while it waits.
class HttpsSession : public std::enable_shared_from_this<HttpsSession> {
public:
    HttpsSession(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls, SessionShared& shared);
    ~HttpsSession();
    HttpsSession(const HttpsSession&) = delete;
    HttpsSession& operator=(const HttpsSession&) = delete;

    void Start();

private:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    void OnHandshake(const boost::system::error_code& error);
    void ReadHeader();
    void OnHeader(const boost::system::error_code& error);
    void OnBody(const boost::system::error_code& error);
    // Routes the request: health check, game operation or an error reply.
    void Dispatch(const Request& request);
    // Sends the reply with the "STATUS" header, logs it, then reads the next request or closes.
    // sharedBody, when set, is sent in place of body.
    void Reply(int status, std::string body, const char* contentType, int32_t errorCode,
               const std::string& userId, bool close, const char* allow = nullptr,
               std::shared_ptr<const std::string> sharedBody = nullptr);
    void OnWritten(const boost::system::error_code& error, bool close);
    // After refusing a request that may still be arriving: reads and drops what comes, a bounded
    // amount for a short time, so the peer is not reset before it reads the error reply.
    void Drain();
    void Close();

    boost::beast::ssl_stream<boost::beast::tcp_stream> _stream;
    boost::beast::flat_buffer _buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
    std::string _reply;  // the reply being written: status line, headers and body
    SessionShared& _shared;
    bool _firstRequest = true;
    bool _keepAlive = true;
    bool _drainBeforeClose = false;
    size_t _drained = 0;
    std::chrono::steady_clock::time_point _requestStart;
    std::string _method;  // of the request being answered, for its log line
    std::string _path;
};

}  // namespace PawmarkServer
