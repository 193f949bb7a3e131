#pragma once

#include <memory>
#include <string>

namespace httplib {
class SSLServer;
}

namespace PawmarkServer {

class GameService;
struct ServerConfig;

// The HTTPS face of the server: every game path answers POST only, "/healthz" answers GET, every
// reply carries the "STATUS" header, bodies are size-limited, and each request is logged in one line.
class HttpsServer {
public:
    HttpsServer(GameService& service, const ServerConfig& config, const std::string& certPath,
                const std::string& keyPath);
    ~HttpsServer();

    // Binds the listen address; returns the bound port, or -1 when binding failed.
    int Bind();
    // Serves until Stop(); returns false when serving could not start.
    bool Serve();
    void Stop();
    bool IsValid() const;

private:
    void InstallRoutes();

    GameService& _service;
    const ServerConfig& _config;
    std::unique_ptr<httplib::SSLServer> _server;
};

}  // namespace PawmarkServer
