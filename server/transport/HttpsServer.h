#pragma once

#include <memory>
#include <string>

namespace PawmarkServer {

class GameService;
class Metrics;
struct ServerConfig;

// The HTTPS face of the server, event-driven: a small fixed pool of I/O threads serves every
// connection, so idle and slow connections cost memory, not threads. Every game path answers POST
// only, "/healthz" answers GET, every reply carries the "STATUS" header, headers and bodies are
// limited while they are read, each request and each idle keep-alive connection has a deadline, open
// connections are capped, and each request is logged in one line.
class HttpsServer {
public:
    HttpsServer(GameService& service, const ServerConfig& config, const std::string& certPath,
                const std::string& keyPath);
    ~HttpsServer();

    // Binds the listen address; returns the bound port, or -1 when binding failed.
    int Bind();
    // Serves until Stop(); returns false when serving could not start.
    bool Serve();
    // Stops accepting, lets the requests in progress finish (a few seconds at most), then returns
    // from Serve(). Safe from any thread, also before Serve().
    void Stop();
    bool IsValid() const;
    // Counts every answered request from now on (set before Serve()).
    void SetMetrics(Metrics& metrics);
    int OpenConnections() const;

    class Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace PawmarkServer
