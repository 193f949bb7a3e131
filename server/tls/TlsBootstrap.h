#pragma once

#include <string>

namespace PawmarkServer {

// The certificate files the server uses.
struct TlsFiles {
    std::string certPath;
    std::string keyPath;
    std::string caPath;  // the private CA a client trusts; empty when the operator supplied the files
};

// Without configured files: makes (once) a private CA and a server certificate for localhost,
// 127.0.0.1 and ::1 under dataDir/tls, keys written 0600. Throws std::runtime_error on failure.
TlsFiles EnsureTlsFiles(const std::string& dataDir, const std::string& certPath, const std::string& keyPath);

}  // namespace PawmarkServer
