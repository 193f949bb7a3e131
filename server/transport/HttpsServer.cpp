#include "server/transport/HttpsServer.h"

#include <pthread.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include "server/config/ServerConfig.h"
#include "server/ops/LogLine.h"
#include "server/transport/HttpsSession.h"
#include "server/transport/RequestLog.h"

namespace PawmarkServer {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class HttpsServer::Impl {
public:
    Impl(GameService& service, const ServerConfig& config, const std::string& certPath,
         const std::string& keyPath)
        : _config(config), _shared{service, config, _log}, _tls(asio::ssl::context::tls_server) {
        boost::system::error_code error;
        _tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                             asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use,
                         error);
        _tls.use_certificate_chain_file(certPath, error);
        if (!error) _tls.use_private_key_file(keyPath, asio::ssl::context::pem, error);
        // An idle connection gives its TLS record buffers back until it is used again.
        SSL_CTX_set_mode(_tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
        _valid = !error;
        if (error) LogLine("tls_unusable", LogLine::Level::Error).Add("reason", error.message()).Write();
    }

    bool Valid() const { return _valid; }
    SessionShared& Shared() { return _shared; }

    int Bind() {
        boost::system::error_code error;
        const auto address = asio::ip::make_address(
            _config.listenHost == "localhost" ? "127.0.0.1" : _config.listenHost, error);
        if (error) return -1;
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(_config.listenPort));
        _acceptor.open(endpoint.protocol(), error);
        if (!error) _acceptor.set_option(asio::socket_base::reuse_address(true), error);
        if (!error) _acceptor.bind(endpoint, error);
        if (!error) _acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error) {
            _acceptor.close(error);
            return -1;
        }
        return _acceptor.local_endpoint().port();
    }

    bool Serve() {
        if (!_acceptor.is_open() || !_valid) return false;
        // One I/O context per thread, connections dealt out in turn: a connection's steps stay on one
        // thread, so no request wakes threads it does not need.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const unsigned count = _config.threads > 0 ? static_cast<unsigned>(_config.threads) : cores;
        for (unsigned i = 0; i < count; ++i) {
            _workers.push_back(std::make_unique<asio::io_context>(1));
            _keepRunning.emplace_back(asio::make_work_guard(*_workers.back()));
        }
        Accept();
        std::vector<std::thread> threads;
        for (size_t i = 0; i < _workers.size(); ++i) {
            threads.emplace_back([this, i] {
                // Named, so that top and perf tell the I/O threads apart.
                pthread_setname_np(pthread_self(), ("https-io-" + std::to_string(i)).c_str());
                _workers[i]->run();
            });
        }
        _io.run();
        for (auto& thread : threads) thread.join();
        _log.Flush();
        return true;
    }

    void Stop() {
        asio::post(_io, [this] {
            if (_shared.stopping.exchange(true)) return;
            boost::system::error_code ignored;
            _acceptor.close(ignored);
            WaitForRequestsThenStop();
        });
    }

private:
    void Accept() {
        asio::io_context& worker = *_workers[_nextWorker++ % _workers.size()];
        _acceptor.async_accept(worker, [this](const boost::system::error_code& error, tcp::socket socket) {
            if (_shared.stopping) return;
            if (error) {
                // Out of descriptors, for example: say so now and then, wait a moment, go on.
                LogNowAndThen(LogLine("accept_failed", LogLine::Level::Error).Add("reason", error.message()));
                _acceptRetry.expires_after(std::chrono::milliseconds(50));
                _acceptRetry.async_wait([this](const boost::system::error_code&) {
                    if (!_shared.stopping) Accept();
                });
                return;
            }
            if (_shared.openConnections.load() >= _config.maxConnections) {
                // Past the cap: closed at once, before any TLS work, so the crowd costs nearly nothing.
                boost::system::error_code ignored;
                socket.close(ignored);
                LogNowAndThen(LogLine("connection_refused", LogLine::Level::Warning)
                                  .Add("open", _config.maxConnections));
            } else {
                boost::system::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<HttpsSession>(std::move(socket), _tls, _shared)->Start();
            }
            Accept();
        });
    }

    // Requests already being answered finish (their journal entries are written either way); idle and
    // half-read connections are simply dropped.
    void WaitForRequestsThenStop() {
        if (_shared.requestsInFlight.load() == 0) {
            for (auto& worker : _workers) worker->stop();
            _io.stop();
            return;
        }
        _stopWait.expires_after(std::chrono::milliseconds(10));
        _stopWait.async_wait([this](const boost::system::error_code&) { WaitForRequestsThenStop(); });
    }

    void LogNowAndThen(const LogLine& line) {
        const auto now = std::chrono::steady_clock::now();
        if (now - _lastNotice < std::chrono::seconds(1)) return;
        _lastNotice = now;
        line.Write();
    }

    const ServerConfig& _config;
    // Declared before the I/O context so that they outlive every connection it still holds.
    RequestLog _log;
    SessionShared _shared;
    asio::ssl::context _tls;
    bool _valid = false;
    // The accepting context (acceptor and timers); the workers serve the connections. Workers are
    // destroyed first, with the connections they hold, while the accepting context still lives.
    asio::io_context _io{1};
    tcp::acceptor _acceptor{_io};
    std::vector<std::unique_ptr<asio::io_context>> _workers;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> _keepRunning;
    size_t _nextWorker = 0;
    asio::steady_timer _acceptRetry{_io};
    asio::steady_timer _stopWait{_io};
    std::chrono::steady_clock::time_point _lastNotice{};
};

HttpsServer::HttpsServer(GameService& service, const ServerConfig& config, const std::string& certPath,
                         const std::string& keyPath)
    : _impl(std::make_unique<Impl>(service, config, certPath, keyPath)) {}

HttpsServer::~HttpsServer() = default;

bool HttpsServer::IsValid() const {
    return _impl->Valid();
}

int HttpsServer::Bind() {
    return _impl->Bind();
}

bool HttpsServer::Serve() {
    return _impl->Serve();
}

void HttpsServer::SetMetrics(Metrics& metrics) {
    _impl->Shared().metrics = &metrics;
}

int HttpsServer::OpenConnections() const {
    return _impl->Shared().openConnections.load();
}

void HttpsServer::Stop() {
    _impl->Stop();
}

}  // namespace PawmarkServer
