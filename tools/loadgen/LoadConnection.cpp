/*
 * Carries requests one at a time over a reusable TLS stream and turns each outcome into a
 * callback. Post builds the whole request as text, then goes to Write when the stream is open, or
 * through Connect and the handshake first; Read parses the reply and Finish hands it over. Errors
 * on the way lead to Fail, which ends in the same Finish with status 0. The stored callback and
 * request text belong to the request under way, so the next Post has to wait for the callback, and
 * the object has to outlive its pending handlers, which hold this.
 */
#include "tools/loadgen/LoadConnection.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <cerrno>

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

namespace PawmarkLoad {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Large enough for any list the server sends; a runaway reply still ends as a failed request.
constexpr uint64_t kReplyBodyLimit = 16 * 1024 * 1024;

}  // namespace

LoadConnection::LoadConnection(asio::io_context& io, const LoadTarget& target) : _io(io), _target(target) {}

// The steps stop at the first error, so the caller gets that one. The name check is stored in the
// shared context, which therefore serves connections to this one host only.
void LoadConnection::SetUpTls(asio::ssl::context& tls, const std::string& caPath, const std::string& host,
                              boost::system::error_code& error) {
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1,
                    error);
    if (!error) tls.load_verify_file(caPath, error);
    if (!error) tls.set_verify_mode(asio::ssl::verify_peer, error);
    if (!error) tls.set_verify_callback(asio::ssl::host_name_verification(host), error);
}

void LoadConnection::Post(const std::string& path, const std::string& body, ReplyHandler done,
                          size_t keepBytes) {
    _done = std::move(done);
    _keepBytes = keepBytes;
    _request.clear();
    // The fixed text, a five-digit port and a 20-digit length come to 102 bytes, so 128 spare
    // bytes let the appends run without a reallocation.
    _request.reserve(path.size() + body.size() + _target.host.size() + 128);
    _request += "POST ";
    _request += path;
    _request += " HTTP/1.1\r\nHost: ";
    _request += _target.host;
    _request += ':';
    _request += std::to_string(_target.port);
    _request += "\r\nContent-Type: application/json\r\nContent-Length: ";
    _request += std::to_string(body.size());
    _request += "\r\n\r\n";
    _request += body;
    // Requests that follow closely skip the extra system call: after 150 ms idle the stream is
    // taken as open, after 250 ms it is looked at first. Close clears _open, so a dead connection
    // leads to Connect below.
    if (_open && std::chrono::steady_clock::now() - _idleSince > kIdleCheck && ClosedWhileIdle()) Close();
    if (_open) {
        Write();
    } else {
        Connect();
    }
}

void LoadConnection::Connect() {
    _buffer.clear();
    // This destroys the former stream, so none of that stream's handlers may still be on the call
    // stack here.
    _stream.emplace(_io.get_executor(), *_target.tls);
    // The name the server's certificate is chosen by and checked against.
    if (!SSL_set_tlsext_host_name(_stream->native_handle(), _target.host.c_str())) {
        Fail();
        return;
    }
    auto& tcp = beast::get_lowest_layer(*_stream);
    // Not renewed before the handshake, so trying the addresses, connecting and the handshake
    // share these five seconds.
    tcp.expires_after(kConnectTimeout);
    tcp.async_connect(
        _target.endpoints, [this](const boost::system::error_code& error, const asio::ip::tcp::endpoint&) {
            if (error) {
                Fail();
                return;
            }
            boost::system::error_code ignored;
            beast::get_lowest_layer(*_stream).socket().set_option(asio::ip::tcp::no_delay(true), ignored);
            _stream->async_handshake(asio::ssl::stream_base::client,
                                     [this](const boost::system::error_code& error) {
                                         if (error) {
                                             Fail();
                                             return;
                                         }
                                         _open = true;
                                         Write();
                                     });
        });
}

void LoadConnection::Write() {
    // One deadline for the whole request, sending and reply alike.
    beast::get_lowest_layer(*_stream).expires_after(kRequestTimeout);
    // Asio keeps only a view of _request, which is why the text is a member and must stay
    // unchanged until the handler runs.
    asio::async_write(*_stream, asio::buffer(_request),
                      [this](const boost::system::error_code& error, size_t) {
                          if (error) {
                              Fail();
                              return;
                          }
                          Read();
                      });
}

void LoadConnection::Read() {
    _parser.emplace();
    _parser->body_limit(kReplyBodyLimit);
    _parser->get().body().keep = _keepBytes;
    http::async_read(*_stream, _buffer, *_parser,
                     [this](const boost::system::error_code& error, size_t bytes) {
                         if (error) {
                             Fail();
                             return;
                         }
                         auto& reply = _parser->get();
                         const int status = static_cast<int>(reply.result_int());
                         const bool keepAlive = reply.keep_alive();
                         // Status and keep-alive are read and the body is moved out before the
                         // reset below, which destroys what reply refers to.
                         std::string body = std::move(reply.body().text);
                         _parser.reset();
                         beast::get_lowest_layer(*_stream).expires_never();
                         if (keepAlive) {
                             // Calling the handler from here works because a Post made inside it
                             // finds _open set and _idleSince fresh, so it goes straight to Write
                             // and keeps this stream.
                             Finish(status, std::move(body), bytes);
                             return;
                         }
                         Close();
                         // The next request makes a new stream: let this one's handlers unwind first.
                         asio::post(_io, [this, status, body = std::move(body), bytes]() mutable {
                             Finish(status, std::move(body), bytes);
                         });
                     });
}

bool LoadConnection::ClosedWhileIdle() {
    char byte = 0;
    const auto fd = beast::get_lowest_layer(*_stream).socket().native_handle();
    // Looks without taking or waiting: 0 means the peer closed, 1 that bytes came unasked, and -1
    // with EAGAIN that the connection is open and quiet. Other errors count as closed.
    const ssize_t peeked = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

void LoadConnection::Finish(int status, std::string body, size_t bytes) {
    _idleSince = std::chrono::steady_clock::now();
    // The handler may post the next request on this connection at once.
    ReplyHandler done = std::move(_done);
    // A moved-from std::function may still hold something, so it is emptied by hand.
    _done = nullptr;
    if (done) done(status, std::move(body), bytes);
}

void LoadConnection::Fail() {
    Close();
    // Called from the stream's own handlers: the reply handler, which may reconnect and so replace the
    // stream, runs once they have unwound.
    asio::post(_io, [this] { Finish(0, {}, 0); });
}

void LoadConnection::Close() {
    // The stream object itself stays until the next connection replaces it, so that no handler of its
    // own ever runs on a destroyed stream.
    if (_stream) {
        boost::system::error_code ignored;
        beast::get_lowest_layer(*_stream).socket().close(ignored);
    }
    _open = false;
    _parser.reset();
    _buffer.clear();
}

}  // namespace PawmarkLoad
