#pragma once

#include <functional>
#include <memory>
#include <string>

namespace PawmarkServer {

// The scrape endpoint: plain HTTP on its own address (loopback unless the operator says otherwise),
// one thread, "GET /metrics" answered with the page the source writes, everything else 404 or 405.
// Each connection gets one request with a short deadline, so a stuck scraper holds nothing for long.
class MetricsServer {
public:
    using Source = std::function<std::string()>;

    MetricsServer(std::string host, int port, Source source);
    ~MetricsServer();  // stops
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Binds and starts serving; returns the bound port, or -1 (with error set) when binding failed.
    int Start();
    const std::string& Error() const { return _error; }
    void Stop();

    class Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::string _error;
};

}  // namespace PawmarkServer
