/*
 * Holds the host, port suffix and client version in one shared object that starts with the
 * header's defaults. The public getters and setters go through Read and Write, which lock for a
 * single field, while BaseUrl locks once for the two fields it joins.
 */
#include "game/common/NetworkConstants.h"

#include <mutex>

namespace Pawmark::Common {

namespace {

// Settings are written at start-up and read by the transport; a lock keeps a reader on another thread
// (thumbnail worker, server tests) from seeing a half-assigned text.
struct Settings {
    std::mutex lock;
    std::string serverUrl{NetworkConstants::SERVER_URL};
    std::string serverPort{NetworkConstants::SERVER_PORT};
    std::string versionInfo{NetworkConstants::CLIENT_VERSION};
};

// The local static is built on the first call, and the language makes that first call safe between
// threads.
Settings& Current() {
    static Settings settings;
    return settings;
}

// The member pointer chooses the field. The result is a copy made while the lock is still held, so
// callers never hold a reference into the shared text.
std::string Read(std::string Settings::*field) {
    Settings& settings = Current();
    std::lock_guard guard(settings.lock);
    return settings.*field;
}

void Write(std::string Settings::*field, std::string value) {
    Settings& settings = Current();
    std::lock_guard guard(settings.lock);
    settings.*field = std::move(value);
}

}  // namespace

std::string NetworkConstants::ServerUrl() {
    return Read(&Settings::serverUrl);
}
void NetworkConstants::SetServerUrl(std::string host) {
    Write(&Settings::serverUrl, std::move(host));
}
std::string NetworkConstants::ServerPort() {
    return Read(&Settings::serverPort);
}
void NetworkConstants::SetServerPort(std::string port) {
    Write(&Settings::serverPort, std::move(port));
}

bool NetworkConstants::SetServerPortNumber(int port) {
    // Both ends are allowed: 1 and 65535 pass, 0 and 65536 are refused. 8443 is stored as ":8443",
    // because BaseUrl adds no colon of its own.
    if (port < 1 || port > 65535) return false;
    std::string suffix = ":";
    suffix.append(std::to_string(port));
    SetServerPort(std::move(suffix));
    return true;
}

std::string NetworkConstants::VersionInfo() {
    return Read(&Settings::versionInfo);
}
void NetworkConstants::SetVersionInfo(std::string version) {
    Write(&Settings::versionInfo, std::move(version));
}

void NetworkConstants::ResetSettings() {
    SetServerUrl(std::string(SERVER_URL));
    SetServerPort(std::string(SERVER_PORT));
    SetVersionInfo(std::string(CLIENT_VERSION));
}

std::string NetworkConstants::BaseUrl() {
    Settings& settings = Current();
    std::lock_guard guard(settings.lock);
    std::string url(SERVER_PROTOCOL);
    url.append(settings.serverUrl).append(settings.serverPort);
    return url;
}

}  // namespace Pawmark::Common
