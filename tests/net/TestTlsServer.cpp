/*
 * Creates a short-lived certificate authority and server certificate with OpenSSL and runs an
 * HTTPS server on loopback with them. The authority comes first because its key signs the server
 * certificate; the server loads its certificate and key from the written files, while clients are
 * given the CA file. Start() binds before it launches the listening thread, so the port that Url()
 * needs is known once it returns true. Failed certificate steps that go through Require throw,
 * whereas Start() reports failure by its result.
 */
#include "tests/net/TestTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace NetTest {

namespace {

// Lets unique_ptr release OpenSSL objects with their own free functions, also when Require throws
// halfway through.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Certificate = std::unique_ptr<X509, CertificateDeleter>;

void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key generation");
    return key;
}

// The context names issuer and subject because values such as "hash" and "keyid:always" are
// computed from those certificates. X509_add_ext stores a copy, so the extension is freed here; -1
// appends it at the end.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Issues a certificate for `key`; self-signed when issuer is null.
Certificate Issue(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
                  bool authority, const std::string& altNames) {
    Certificate certificate(X509_new());
    X509* x = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Starting an hour in the past tolerates small clock differences; the certificate then stays
    // valid for a day from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    // Must be set before the extensions, since the subject key identifier is a hash of this key.
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer != nullptr ? issuer : x;
    X509_set_issuer_name(x, X509_get_subject_name(signer));
    // The subject identifier goes in before the authority one: in a self-signed certificate the
    // signer is x itself, and the second is read from the first.
    AddExtension(x, signer, NID_subject_key_identifier, "hash");
    AddExtension(x, signer, NID_authority_key_identifier, "keyid:always");
    if (authority) {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(x, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(x, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(x, signer, NID_subject_alt_name, altNames.c_str());
    }
    // Signing comes last because the signature covers all fields set above. Without an issuer key
    // the certificate is signed with its own key.
    Require(X509_sign(x, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return certificate;
}

void WriteCertificate(const std::string& path, X509* certificate) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    Require(file != nullptr, "open certificate file");
    // The result is kept until the file is closed, so a failed write does not leak the handle when
    // Require throws.
    const bool written = PEM_write_X509(file, certificate) == 1;
    std::fclose(file);
    Require(written, "write certificate");
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    Require(file != nullptr, "open key file");
    // The null cipher writes the key unencrypted, so the server can load it without a passphrase.
    const bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(file);
    Require(written, "write key");
}

}  // namespace

TestCertificates::TestCertificates(const std::string& serverAltNames) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pawmark-net-XXXXXX").string();
    // mkdtemp replaces the X characters in place with a unique suffix, so the path is only valid
    // after this call.
    Require(mkdtemp(pattern.data()) != nullptr, "temporary directory");
    _directory = pattern;
    _caFile = _directory + "/ca.pem";
    _certificateFile = _directory + "/server.pem";
    _keyFile = _directory + "/server.key";

    const Key caKey = NewKey();
    // A null issuer makes this one self-signed. The serials 1 and 2 differ because both
    // certificates come from the same issuer.
    const Certificate ca = Issue(caKey.get(), "Pawmark Test CA", 1, nullptr, nullptr, true, {});
    const Key serverKey = NewKey();
    const Certificate server =
        Issue(serverKey.get(), "Pawmark Test Server", 2, ca.get(), caKey.get(), false, serverAltNames);
    WriteCertificate(_caFile, ca.get());
    WriteCertificate(_certificateFile, server.get());
    WriteKey(_keyFile, serverKey.get());
}

TestCertificates::~TestCertificates() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_directory, ignored);
}

TestHttpsServer::TestHttpsServer(const TestCertificates& certificates, int threads)
    : _server(std::make_unique<httplib::SSLServer>(certificates.certificateFile().c_str(),
                                                   certificates.keyFile().c_str())) {
    // A handler that blocks keeps its thread, so the pool size limits how many can wait at once.
    // The server takes ownership of the returned pool.
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Replies go out in several writes; without this, delayed acknowledgements add ~40 ms to each.
    _server->set_tcp_nodelay(true);
}

TestHttpsServer::~TestHttpsServer() {
    // stop() makes the listening call return so that join() can finish; destroying a joinable
    // thread would end the program. If Start() failed before launching the thread, there is
    // nothing to join.
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

bool TestHttpsServer::Start() {
    // False when the certificate or key could not be loaded.
    if (!_server->is_valid()) {
        return false;
    }
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        return false;
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the listening loop runs. After a timeout the thread still exists, and the
    // destructor joins it.
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string TestHttpsServer::Url(const std::string& path, const std::string& host) const {
    return "https://" + host + ":" + std::to_string(_port) + path;
}

int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back; if a step fails
    // the result stays -1.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        close(fd);  // bound but never listening, and now released: connections are refused
    }
    return port;
}

}  // namespace NetTest
