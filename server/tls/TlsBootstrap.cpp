/*
 * Supplies the certificate, key and CA paths for TLS, creating a local CA and a server certificate
 * signed by it when no usable set is configured or on disk. EnsureTlsFiles returns early if it
 * can; otherwise it builds both certificates in memory and writes them only after both are signed.
 * Failures that reach Check leave as std::runtime_error, and the smart pointers then free the keys
 * and certificates.
 */
#include "server/tls/TlsBootstrap.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace PawmarkServer {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Ten years of 365 days, 315,360,000 seconds, so leap days make the end fall slightly short of ten
// calendar years.
constexpr long kValidSeconds = 10L * 365 * 24 * 3600;

// Any stat failure counts as absent, which makes EnsureTlsFiles generate a new set.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("TLS bootstrap: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation failed");
    return key;
}

// The value uses OpenSSL's configuration syntax. "hash" is computed from the subject's public key,
// and "keyid" is copied from the issuer's subject key identifier, so both must already be set.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(extension != nullptr, "certificate extension failed");
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

CertPtr NewCertificate(EVP_PKEY* subjectKey, const char* commonName) {
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate allocation failed");
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "random serial failed");
    // Clearing the top bit (0xff becomes 0x7f) keeps the positive serial within 16 bytes, as DER
    // would otherwise add a leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Starting an hour back tolerates a client whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Pawmark"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return cert;
}

// Writes a file that only its owner may read, through a temporary name so a crash leaves no half file.
void WritePrivate(const std::string& path, const std::function<bool(FILE*)>& write, mode_t mode) {
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL after the unlink guarantees a newly created file, never one opened with older
    // permissions.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    Check(fd >= 0, "cannot create a certificate file");
    FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        ::close(fd);
        Check(false, "cannot open a certificate file");
    }
    const bool ok = write(file);
    // fflush hands stdio's buffer to the kernel and fsync puts it on disk; both must precede the
    // rename. The results are checked only after fclose, so a failure doesn't leak the descriptor.
    const bool flushed = std::fflush(file) == 0 && ::fsync(fd) == 0;
    std::fclose(file);
    Check(ok && flushed, "cannot write a certificate file");
    ::chmod(temp.c_str(), mode);
    Check(::rename(temp.c_str(), path.c_str()) == 0, "cannot place a certificate file");
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    WritePrivate(
        path,
        [key](FILE* f) { return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1; },
        0600);
}

void WriteCerts(const std::string& path, std::initializer_list<X509*> certs) {
    WritePrivate(
        path,
        [&certs](FILE* f) {
            for (X509* cert : certs) {
                if (PEM_write_X509(f, cert) != 1) return false;
            }
            return true;
        },
        0644);
}

}  // namespace

TlsFiles EnsureTlsFiles(const std::string& dataDir, const std::string& certPath, const std::string& keyPath) {
    // Both paths are needed: with just one set, it is ignored and the generated files are used. A
    // configured pair comes back without a CA path.
    if (!certPath.empty() && !keyPath.empty()) return {certPath, keyPath, {}};
    const std::string dir = dataDir + "/tls";
    ::mkdir(dir.c_str(), 0700);
    TlsFiles files{dir + "/server.pem", dir + "/server-key.pem", dir + "/ca.pem"};
    // If one of the three is missing, everything is regenerated under a new CA, and clients that
    // trusted the earlier ca.pem need the new one.
    if (Exists(files.certPath) && Exists(files.keyPath) && Exists(files.caPath)) return files;

    KeyPtr caKey = NewKey();
    CertPtr ca = NewCertificate(caKey.get(), "Pawmark local CA");
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    // pathlen:0 lets this CA issue end certificates but no further CAs.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    // The signature covers the issuer and extensions, so it comes last. X509_sign returns the
    // signature's size, hence the test for more than zero.
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signing failed");

    KeyPtr serverKey = NewKey();
    CertPtr server = NewCertificate(serverKey.get(), "localhost");
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    // Clients match the host against these names, so connecting by another name or address fails
    // verification.
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "server certificate signing failed");

    WriteKey(dir + "/ca-key.pem", caKey.get());
    WriteKey(files.keyPath, serverKey.get());
    // The server's own certificate must come first in the chain, followed by its issuer.
    WriteCerts(files.certPath, {server.get(), ca.get()});
    WriteCerts(files.caPath, {ca.get()});
    return files;
}

}  // namespace PawmarkServer
