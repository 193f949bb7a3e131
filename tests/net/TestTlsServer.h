#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace NetTest {

// A private certificate authority and a server certificate it signed, written as PEM files into a
// fresh temporary directory that is removed again with the object.
class TestCertificates {
public:
    // subjectAltName of the server certificate, e.g. "IP:127.0.0.1".
    explicit TestCertificates(const std::string& serverAltNames = "IP:127.0.0.1");
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::string& caFile() const { return _caFile; }
    const std::string& certificateFile() const { return _certificateFile; }
    const std::string& keyFile() const { return _keyFile; }

private:
    std::string _directory;
    std::string _caFile;
    std::string _certificateFile;
    std::string _keyFile;
};

// cpp-httplib's HTTPS server on a free loopback port, serving from its own threads.
class TestHttpsServer {
public:
    TestHttpsServer(const TestCertificates& certificates, int threads = 16);
    ~TestHttpsServer();

    httplib::SSLServer& server() { return *_server; }
    int port() const { return _port; }
    std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
    // Starts serving; false when the server did not come up.
    bool Start();

private:
    std::unique_ptr<httplib::SSLServer> _server;
    int _port = -1;
    std::thread _thread;
};

// A loopback port on which nobody listens.
int ClosedLoopbackPort();

}  // namespace NetTest
