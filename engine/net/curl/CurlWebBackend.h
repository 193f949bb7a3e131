#pragma once

#include "engine/net/WebBackend.h"
#include "engine/net/WebRequest.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// Carries web requests over HTTPS with libcurl's multi interface. All transfers advance inside Poll,
// which never waits for the network, so the frame loop is never blocked; finished requests are
// delivered from Poll on the calling (main) thread in the order they completed.
//
// Peer certificates and host names are always verified, against the system's trusted authorities
// or, when a CA file is set, against the authorities in that file only. Only https URLs are allowed;
// redirects are not followed.
class CurlWebBackend : public WebBackend {
public:
    struct Settings {
        std::string caFile;  // PEM file of trusted authorities; empty: the system's
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds timeout{30'000};  // whole request, connection included
        std::size_t maxReplyBytes = 32u << 20;      // a longer reply body fails the request
    };

    CurlWebBackend();
    explicit CurlWebBackend(Settings settings);
    // Requests still in flight are finished with an error, without running their callbacks.
    ~CurlWebBackend() override;
    CurlWebBackend(const CurlWebBackend&) = delete;
    CurlWebBackend& operator=(const CurlWebBackend&) = delete;

    // Settings apply to requests started afterwards.
    const Settings& settings() const { return _settings; }
    void SetCaFile(std::string path) { _settings.caFile = std::move(path); }
    void SetConnectTimeout(std::chrono::milliseconds timeout) { _settings.connectTimeout = timeout; }
    void SetTimeout(std::chrono::milliseconds timeout) { _settings.timeout = timeout; }
    void SetMaxReplyBytes(std::size_t bytes) { _settings.maxReplyBytes = bytes; }

    void Start(const std::shared_ptr<WebRequest>& request) override;
    void Poll() override;
    std::size_t InFlight() const override { return _transfers.size() + _refused.size(); }

private:
    struct Transfer;

    void Refuse(const std::shared_ptr<WebRequest>& request, std::string error);

    Settings _settings;
    void* _multi = nullptr;  // CURLM*, kept opaque so users of this header need no libcurl headers
    std::unordered_map<void*, std::unique_ptr<Transfer>> _transfers;            // by CURL* easy handle
    std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> _refused;  // failed before starting
};

}  // namespace Engine
