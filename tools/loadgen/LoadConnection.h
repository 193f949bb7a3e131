#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "tools/loadgen/CappedStringBody.h"

namespace PawmarkLoad {

// Where the players connect: the server's name (for the Host header and the certificate check), its
// addresses, resolved once, and the TLS settings every connection shares.
struct LoadTarget {
    std::string host;
    int port = 0;
    boost::asio::ip::tcp::resolver::results_type endpoints;
    boost::asio::ssl::context* tls = nullptr;
};

// One keep-alive HTTPS connection driven by an io_context: posts one request at a time and hands the
// reply to a callback. It connects (TCP, then the TLS handshake verified against the CA file and the
// host name) when the first request comes and again after any failure, so a server that restarts or
// a request that timed out costs one unanswered request, not the player.
class LoadConnection {
public:
    // status 0: no reply (refused, reset, timed out, not HTTP). bytes: the reply's size as received,
    // status line, headers and body.
    using ReplyHandler = std::function<void(int status, std::string body, size_t bytes)>;

    LoadConnection(boost::asio::io_context& io, const LoadTarget& target);
    LoadConnection(const LoadConnection&) = delete;
    LoadConnection& operator=(const LoadConnection&) = delete;

    // Posts body as JSON to path; done is called once, from the io_context, when the reply came or
    // the request failed, with the first keepBytes of the reply's body. One request at a time.
    void Post(const std::string& path, const std::string& body, ReplyHandler done,
              size_t keepBytes = std::numeric_limits<size_t>::max());
    // Drops the connection at once (no TLS close alert: the run is over or the peer is gone).
    void Close();

    // TLS settings for a client of host: the server certificate must chain to the CA file and name
    // host. Empty error when usable.
    static void SetUpTls(boost::asio::ssl::context& tls, const std::string& caPath, const std::string& host,
                         boost::system::error_code& error);

    static constexpr std::chrono::seconds kConnectTimeout{5};
    static constexpr std::chrono::seconds kRequestTimeout{10};
    // A connection idle for longer is checked before it is used again: the server may have closed it
    // (its keep-alive deadline) while this player waited, for example for the others' accounts.
    static constexpr std::chrono::milliseconds kIdleCheck{200};

private:
    void Connect();
    void Write();
    void Read();
    void Finish(int status, std::string body, size_t bytes);
    void Fail();
    // Whether the peer closed the idle connection or sent something unasked (its TLS close alert).
    bool ClosedWhileIdle();

    boost::asio::io_context& _io;
    const LoadTarget& _target;
    // On the io_context's own executor type, not the type-erased default: every read of every TLS
    // record goes through it.
    using TcpStream =
        boost::beast::basic_stream<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;
    std::optional<boost::beast::ssl_stream<TcpStream>> _stream;
    bool _open = false;
    std::chrono::steady_clock::time_point _idleSince;
    boost::beast::flat_buffer _buffer;
    std::optional<boost::beast::http::response_parser<CappedStringBody>> _parser;
    size_t _keepBytes = std::numeric_limits<size_t>::max();
    std::string _request;  // the request being sent: request line, headers and body
    ReplyHandler _done;
};

}  // namespace PawmarkLoad
