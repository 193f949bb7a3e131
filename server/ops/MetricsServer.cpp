/*
 * Serves the metrics page over HTTP from one thread that runs an io_context. Start binds and
 * listens on the caller's thread, so a failure can be returned directly, then queues the first
 * accept and launches the thread. Each accepted socket becomes a ScrapeSession, which reads one
 * request, writes one reply and ends. Sessions refer to the page source and the open count inside
 * Impl, so Impl has to outlive them. Stop hands the shutdown to the serving thread and joins it.
 */
#include "server/ops/MetricsServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <optional>
#include <thread>

namespace PawmarkServer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr auto kDeadline = std::chrono::seconds(5);
constexpr int kMaxOpen = 16;  // scrapers at once; more are closed at once

// A session is owned by the handler of its pending operation. When a handler returns without
// starting another one, the last reference goes, the socket closes and the open count drops. It
// must be created through a shared_ptr, because Start calls shared_from_this.
class ScrapeSession : public std::enable_shared_from_this<ScrapeSession> {
public:
    ScrapeSession(tcp::socket socket, const MetricsServer::Source& source, int& open)
        : _stream(std::move(socket)), _source(source), _open(open) {
        ++_open;
    }
    ~ScrapeSession() { --_open; }

    void Start() {
        _parser.header_limit(8192);
        _parser.body_limit(0);
        // The deadline is set once and not renewed before the write, so the five seconds cover
        // reading the request and sending the reply together.
        _stream.expires_after(kDeadline);
        http::async_read(_stream, _buffer, _parser,
                         [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                             self->OnRequest(error);
                         });
    }

private:
    void OnRequest(const boost::system::error_code& error) {
        if (error) return;  // closed, too large or too slow: the socket closes with the session
        const auto& request = _parser.get();
        std::string_view target = request.target();
        if (const auto query = target.find('?'); query != std::string_view::npos)
            target = target.substr(0, query);
        _response.version(11);
        _response.keep_alive(false);
        // The path is checked before the method: a POST to another path gets 404, a POST to
        // /metrics gets 405.
        if (target != "/metrics") {
            _response.result(http::status::not_found);
            _response.set(http::field::content_type, "text/plain");
            _response.body() = "not found\n";
        } else if (request.method() != http::verb::get && request.method() != http::verb::head) {
            _response.result(http::status::method_not_allowed);
            _response.set(http::field::allow, "GET");
            _response.set(http::field::content_type, "text/plain");
            _response.body() = "GET only\n";
        } else {
            _response.result(http::status::ok);
            _response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
            // Only GET runs the source; HEAD is answered without building the page.
            if (request.method() == http::verb::get) _response.body() = _source();
        }
        // Sets the length header from the body, so it has to come after the body is filled in.
        _response.prepare_payload();
        // The write refers to _response until it completes, which is why the response is a member
        // and the handler holds the session.
        http::async_write(_stream, _response,
                          [self = shared_from_this()](const boost::system::error_code&, std::size_t) {
                              boost::system::error_code ignored;
                              self->_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                          });
    }

    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    http::request_parser<http::empty_body> _parser;
    http::response<http::string_body> _response;
    const MetricsServer::Source& _source;
    int& _open;
};

}  // namespace

class MetricsServer::Impl {
public:
    Impl(std::string host, int port, Source source)
        : _host(std::move(host)), _port(port), _source(std::move(source)) {}

    ~Impl() { Stop(); }

    int Start(std::string& error) {
        boost::system::error_code code;
        // make_address parses numeric addresses only and resolves no names, so "localhost" is
        // translated here; other host names fail as bad addresses.
        const auto address = asio::ip::make_address(_host == "localhost" ? "127.0.0.1" : _host, code);
        if (code) {
            error = "bad address " + _host;
            return -1;
        }
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(_port));
        _acceptor.open(endpoint.protocol(), code);
        // Each step runs only if the ones before it succeeded, so code keeps the first failure.
        // The reuse option has to be set before bind to have an effect on it.
        if (!code) _acceptor.set_option(asio::socket_base::reuse_address(true), code);
        if (!code) _acceptor.bind(endpoint, code);
        if (!code) _acceptor.listen(asio::socket_base::max_listen_connections, code);
        if (code) {
            error = code.message();
            boost::system::error_code ignored;
            _acceptor.close(ignored);
            return -1;
        }
        // The port is asked from the socket, so with a configured port of 0 the caller learns the
        // one the system picked.
        const int bound = _acceptor.local_endpoint().port();
        // The first accept is queued before the thread starts, because run() returns at once when
        // there is no work.
        Accept();
        _thread = std::thread([this] { _io.run(); });
        return bound;
    }

    // Does nothing when no thread is running, so it can be called before Start, after a failed
    // one, or twice. It must be called from another thread, since a thread cannot join itself.
    void Stop() {
        if (!_thread.joinable()) return;
        // The acceptor is closed on the serving thread, because its handlers use it there without
        // a lock.
        asio::post(_io, [this] {
            boost::system::error_code ignored;
            _acceptor.close(ignored);
            _io.stop();
        });
        _thread.join();
    }

private:
    void Accept() {
        _acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !_acceptor.is_open()) return;
            if (error) {
                // Out of descriptors, for example: wait a moment instead of spinning.
                _retry.expires_after(std::chrono::milliseconds(50));
                _retry.async_wait([this](const boost::system::error_code& waited) {
                    if (!waited) Accept();
                });
                return;
            }
            // At the limit no session is made, and the socket closes when this handler returns.
            // Accepting goes on either way.
            if (_open < kMaxOpen) std::make_shared<ScrapeSession>(std::move(socket), _source, _open)->Start();
            Accept();
        });
    }

    std::string _host;
    int _port;
    Source _source;
    int _open = 0;  // touched only on the server's one thread
    // Members are destroyed in reverse order. Destroying the context drops handlers left after a
    // stop, and the sessions they own still lower _open, so _open must stay declared above it.
    asio::io_context _io{1};
    tcp::acceptor _acceptor{_io};
    asio::steady_timer _retry{_io};
    std::thread _thread;
};

MetricsServer::MetricsServer(std::string host, int port, Source source)
    : _impl(std::make_unique<Impl>(std::move(host), port, std::move(source))) {}

MetricsServer::~MetricsServer() = default;

int MetricsServer::Start() {
    return _impl->Start(_error);
}

void MetricsServer::Stop() {
    _impl->Stop();
}

}  // namespace PawmarkServer
