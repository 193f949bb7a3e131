/*
 * Opens many TLS connections to the server on this machine and holds them until the object is
 * destroyed. Open shares the work among 16 threads; OpenOne does the slow part of each connection,
 * from connect to health check, without the lock. Only connections that answered with status 200
 * enter the shared list, which the destructor later frees.
 */
#include "tools/loadgen/IdleCrowd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace PawmarkLoad {

IdleCrowd::IdleCrowd(std::string host, int port, const std::string& caPath)
    : _host(std::move(host)), _port(port) {
    _context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(_context, caPath.c_str(), nullptr);
    SSL_CTX_set_verify(_context, SSL_VERIFY_PEER, nullptr);
}

IdleCrowd::~IdleCrowd() {
    for (auto& connection : _connections) {
        SSL_free(connection.ssl);
        ::close(connection.socket);
    }
    SSL_CTX_free(_context);
}

// On failure the connection keeps whatever was already made, and Open releases it. The initial -1
// and null tell which parts exist.
bool IdleCrowd::OpenOne(Connection& connection) {
    // Loopback only: the crowd is for measuring this machine's server.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(_port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connection.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (connection.socket < 0) return false;
    // Ten seconds for each receive or send, so a server that stops answering cannot hold a thread,
    // and with it Open's join, for good.
    timeval timeout{10, 0};
    ::setsockopt(connection.socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(connection.socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(connection.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    connection.ssl = SSL_new(_context);
    SSL_set_fd(connection.ssl, connection.socket);
    SSL_set_tlsext_host_name(connection.ssl, _host.c_str());
    SSL_set1_host(connection.ssl, _host.c_str());
    if (SSL_connect(connection.ssl) != 1) return false;
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: " + _host + "\r\n\r\n";
    if (SSL_write(connection.ssl, request.data(), static_cast<int>(request.size())) <= 0) return false;
    char reply[512];
    const int length = SSL_read(connection.ssl, reply, sizeof reply);
    return length > 0 && std::string(reply, static_cast<size_t>(length)).find(" 200 ") != std::string::npos;
}

size_t IdleCrowd::Open(size_t count) {
    std::mutex mutex;
    std::atomic<size_t> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            // fetch_add returns the old value, so with count 3 the draws 0, 1 and 2 each get one
            // attempt and later draws end their thread. Failures are not retried, so fewer than
            // count may open.
            while (started.fetch_add(1) < count) {
                Connection connection;
                const bool ok = OpenOne(connection);
                std::lock_guard lock(mutex);
                if (ok) {
                    _connections.push_back(connection);
                } else {
                    if (connection.ssl != nullptr) SSL_free(connection.ssl);
                    if (connection.socket >= 0) ::close(connection.socket);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return _connections.size();
}

}  // namespace PawmarkLoad
