#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ssl_ctx_st;
struct ssl_st;

namespace PawmarkLoad {

// Many idle keep-alive connections: each makes the TLS handshake and one health check, then stays
// open doing nothing, as a crowd of players with the app in the background would.
class IdleCrowd {
public:
    IdleCrowd(std::string host, int port, const std::string& caPath);
    ~IdleCrowd();
    IdleCrowd(const IdleCrowd&) = delete;
    IdleCrowd& operator=(const IdleCrowd&) = delete;

    // Opens up to count connections with a few threads; returns how many are open and answered.
    size_t Open(size_t count);
    size_t Size() const { return _connections.size(); }

private:
    struct Connection {
        int socket = -1;
        ssl_st* ssl = nullptr;
    };
    bool OpenOne(Connection& connection);

    std::string _host;
    int _port;
    ssl_ctx_st* _context = nullptr;
    std::vector<Connection> _connections;
};

}  // namespace PawmarkLoad
