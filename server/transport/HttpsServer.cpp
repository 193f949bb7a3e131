#include "server/transport/HttpsServer.h"

#include <httplib.h>

#include <chrono>

#include "engine/base/Debug.h"
#include "server/common/Protocol.h"
#include "server/config/ServerConfig.h"
#include "server/transport/GameService.h"

namespace PawmarkServer {
namespace {

// What the request log line needs, gathered on the thread that serves the request.
struct RequestTrace {
    std::chrono::steady_clock::time_point start;
    std::string userId;
    int32_t errorCode = 0;
};
thread_local RequestTrace tTrace;

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Unknown";
    }
}

// Outside text in a log line: printable ASCII only, so nobody can forge extra lines.
std::string LogSafe(const std::string& text) {
    std::string safe;
    for (const char ch : text.substr(0, 64)) safe += (ch >= 0x21 && ch <= 0x7e) ? ch : '?';
    return safe;
}

}  // namespace

HttpsServer::HttpsServer(GameService& service, const ServerConfig& config, const std::string& certPath,
                         const std::string& keyPath)
    : _service(service), _config(config),
      _server(std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str())) {
    const size_t threads = static_cast<size_t>(config.threads);
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    _server->set_payload_max_length(MAX_BODY_BYTES);
    _server->set_tcp_nodelay(true);
    _server->set_keep_alive_max_count(100000);
    // Idle connections are kept a few heartbeats long; a clean shutdown waits at most this long for them.
    _server->set_keep_alive_timeout(5);
    _server->set_read_timeout(30, 0);
    _server->set_write_timeout(30, 0);
    InstallRoutes();
}

HttpsServer::~HttpsServer() = default;

bool HttpsServer::IsValid() const { return _server->is_valid(); }

void HttpsServer::InstallRoutes() {
    _server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tTrace = RequestTrace{std::chrono::steady_clock::now(), {}, 0};
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // One route per operation of the shared vocabulary, at the path the client posts to.
    for (const auto& entry : Pawmark::Common::EnumTraits<NetworkProtocolType>::entries) {
        const NetworkProtocolType operation = entry.value;
        const std::string path(entry.stringValue);
        _server->Post(path, [this, operation](const httplib::Request& request, httplib::Response& response) {
            const GameService::Reply reply = _service.Handle(operation, request.body);
            tTrace.userId = reply.userId;
            tTrace.errorCode = static_cast<int32_t>(reply.code);
            response.status = reply.status;
            response.set_content(reply.body, "application/json");
        });
        const auto postOnly = [](const httplib::Request&, httplib::Response& response) {
            tTrace.errorCode = static_cast<int32_t>(NetworkErrorCode::PARAMETER_ERROR);
            response.status = 405;
            response.set_header("Allow", "POST");
            response.set_content(GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR),
                                 "application/json");
        };
        _server->Get(path, postOnly);
        _server->Put(path, postOnly);
        _server->Patch(path, postOnly);
        _server->Delete(path, postOnly);
        _server->Options(path, postOnly);
    }
    _server->Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });

    // Replies the routes did not make (unknown path, oversized or unreadable body) get an error body too.
    _server->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                        httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (response.status == 413) response.status = 400;
        tTrace.errorCode = static_cast<int32_t>(NetworkErrorCode::PARAMETER_ERROR);
        response.set_content(GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    }));
    _server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Engine::Debug::LogError("request failed: " + what);
        response.status = 500;
        response.set_content(GameService::ErrorBody(NetworkErrorCode::PARAMETER_ERROR), "application/json");
    });
    _server->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("STATUS", "HTTP/1.1 " + std::to_string(response.status) + " " +
                                          ReasonPhrase(response.status));
    });
    _server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        // A request refused before routing (a malformed request line) has no trace of its own.
        const bool traced = tTrace.start != std::chrono::steady_clock::time_point{};
        const auto micros = traced ? std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - tTrace.start)
                                         .count()
                                   : 0;
        std::string line = "request " + LogSafe(request.method) + " " + LogSafe(request.path);
        line += " user=" + (tTrace.userId.empty() ? std::string("-") : LogSafe(tTrace.userId));
        line += " status=" + std::to_string(response.status);
        line += " error=" + std::to_string(tTrace.errorCode);
        line += " us=" + std::to_string(micros);
        Engine::Debug::Log(line);
        tTrace = RequestTrace{};
    });
}

int HttpsServer::Bind() {
    if (_config.listenPort == 0) return _server->bind_to_any_port(_config.listenHost.c_str());
    return _server->bind_to_port(_config.listenHost.c_str(), _config.listenPort) ? _config.listenPort : -1;
}

bool HttpsServer::Serve() { return _server->listen_after_bind(); }

void HttpsServer::Stop() { _server->stop(); }

}  // namespace PawmarkServer
