/*
 * Opens one blocking loopback socket, with or without TLS on top, and lets a test write and read
 * bytes with no HTTP client in between. The constructor does all the connecting, and a null _ssl
 * afterwards selects the plain path in the send and receive loops. Both waiting methods work
 * against a fixed deadline, so their timeout covers the whole call and not each read.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace PawmarkServerTest {

// Each early return leaves _connected false and the members not yet reached at their defaults, so
// the destructor releases only what was made.
RawConnection::RawConnection(int port, const std::string& caPath) {
    _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_socket < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    if (caPath.empty()) {
        _connected = true;
        return;
    }
    _context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(_context, caPath.c_str(), nullptr);
    // With SSL_VERIFY_PEER the handshake fails unless the certificate verifies against the given
    // CA.
    SSL_CTX_set_verify(_context, SSL_VERIFY_PEER, nullptr);
    _ssl = SSL_new(_context);
    SSL_set_fd(_ssl, _socket);
    SSL_set_tlsext_host_name(_ssl, "localhost");
    // The certificate must be for "localhost", although the socket connects to the numeric
    // address.
    SSL_set1_host(_ssl, "localhost");
    _connected = SSL_connect(_ssl) == 1;
}

RawConnection::~RawConnection() {
    // SSL_set_fd does not hand over the socket, so it is closed separately, after the TLS object
    // that uses it.
    if (_ssl != nullptr) SSL_free(_ssl);
    if (_context != nullptr) SSL_CTX_free(_context);
    if (_socket >= 0) ::close(_socket);
}

bool RawConnection::Send(const std::string& text) {
    size_t sent = 0;
    // One call may take only part of the text, so the loop goes on from what was sent. On the
    // plain path MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
    while (sent < text.size()) {
        const int length = static_cast<int>(text.size() - sent);
        const ssize_t written = _ssl != nullptr
                                    ? SSL_write(_ssl, text.data() + sent, length)
                                    : ::send(_socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

std::string RawConnection::Receive(int timeoutMs) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Bytes that OpenSSL has already decrypted no longer show on the socket, so polling then
        // could wait for data that is already here.
        if (_ssl == nullptr || SSL_pending(_ssl) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return received;
            pollfd ready{_socket, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return received;
        }
        char buffer[4096];
        const ssize_t length = _ssl != nullptr ? SSL_read(_ssl, buffer, sizeof buffer)
                                               : ::recv(_socket, buffer, sizeof buffer, 0);
        if (length <= 0) return received;
        received.append(buffer, static_cast<size_t>(length));
    }
}

// On a TLS connection this takes raw records away from OpenSSL, so Receive cannot be used
// afterwards.
bool RawConnection::ClosedWithin(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{_socket, POLLIN, 0};
        // Less than a millisecond left rounds down to 0, which would make poll return at once and
        // the loop spin; hence at least 1.
        if (::poll(&ready, 1, static_cast<int>(std::max<int64_t>(1, left.count()))) <= 0) continue;
        char buffer[4096];
        // Read below TLS: whatever record arrives, the end of the stream shows as 0 or a reset.
        const ssize_t length = ::recv(_socket, buffer, sizeof buffer, 0);
        if (length <= 0) return true;
    }
    return false;
}

}  // namespace PawmarkServerTest
