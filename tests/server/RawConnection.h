#pragma once

#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace PawmarkServerTest {

// A bare connection to the server on loopback, for what a well-behaved client never does: stay
// silent, dribble a header, lie about a body. Plain TCP, or TLS verified against the server's CA.
class RawConnection {
public:
    // Connects to 127.0.0.1:port; with a CA path it also makes the TLS handshake.
    RawConnection(int port, const std::string& caPath = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return _connected; }
    // Writes all of text; false once the server has closed or reset the connection.
    bool Send(const std::string& text);
    // What arrives within timeoutMs, until the server closes (or nothing more comes in that time).
    std::string Receive(int timeoutMs);
    // Whether the server closes the connection within timeoutMs (end of stream or reset).
    bool ClosedWithin(int timeoutMs);

private:
    int _socket = -1;
    ssl_ctx_st* _context = nullptr;
    ssl_st* _ssl = nullptr;
    bool _connected = false;
};

}  // namespace PawmarkServerTest
