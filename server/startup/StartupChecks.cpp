/*
 * Tests a configuration before the server starts and reports the first problem found as one line
 * of text, with an empty string meaning none. CheckSettings goes through the data folder, the
 * output files, the store key and the TLS files, and ends with CheckContent. CheckContent moves
 * from the presence of the table files to parsing them and then to the rows themselves, each stage
 * relying on the one before. While it parses, it replaces the Engine::Debug sink and puts the
 * former one back afterwards. The certificate and listening checks are separate entry points that
 * CheckSettings does not call.
 */
#include "server/startup/StartupChecks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "engine/base/Debug.h"
#include "game/resource/ContentTables.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "tabbyvale/include/tabbyvale.h"

namespace PawmarkServer {
namespace {

enum class Kind { Missing, Folder, File, Other };

// stat follows symbolic links, so a link to a folder counts as Folder. A failed stat gives Missing
// whatever the reason.
Kind KindOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
    if (S_ISDIR(info.st_mode)) return Kind::Folder;
    return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
}

// Works on the text alone: "run.port" gives ".", "/run.port" gives "/" and "/var/paw/run.port"
// gives "/var/paw".
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file the server will write: its folder must already be there (the server makes only its data dir).
std::string CheckWritableFileSetting(const char* flag, const std::string& path) {
    // An empty path means there is no file to write, so there is nothing to check.
    if (path.empty()) return {};
    const std::string parent = ParentOf(path);
    if (KindOf(parent) != Kind::Folder)
        return std::string(flag) + " " + path + ": the folder " + parent + " does not exist";
    // Asked only after the parent is known to be a folder, so the message can tell a missing
    // folder from one without write permission.
    if (::access(parent.c_str(), W_OK) != 0) {
        return std::string(flag) + " " + path + ": cannot write in " + parent + ": " + std::strerror(errno);
    }
    // A file that exists already and one that does not exist yet both pass; a folder in its place
    // does not.
    if (KindOf(path) == Kind::Folder) return std::string(flag) + " " + path + " is a folder";
    return {};
}

// Reports the oldest error in OpenSSL's queue for this thread and drops the others, so that a
// later check cannot show a reason left over from this one.
std::string OpenSslReason() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "not usable";
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

// Without a certificate path the key path is not looked at either. With one, both files must be
// readable, must parse as PEM and must belong together, tested in that order so that the message
// names the file at fault.
std::string CheckTlsFiles(const std::string& certPath, const std::string& keyPath) {
    if (certPath.empty()) return {};
    for (const auto& [flag, path] : {std::pair{"--tls-cert", certPath}, std::pair{"--tls-key", keyPath}}) {
        if (KindOf(path) != Kind::File) return std::string(flag) + " " + path + ": no such file";
        if (::access(path.c_str(), R_OK) != 0)
            return std::string(flag) + " " + path + ": " + std::strerror(errno);
    }
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!context) return "TLS is not available: " + OpenSslReason();
    // Errors queued while the context was made would otherwise come out first as the reason for a
    // bad certificate.
    ERR_clear_error();
    if (SSL_CTX_use_certificate_chain_file(context.get(), certPath.c_str()) != 1) {
        return "--tls-cert " + certPath + " is not a PEM certificate chain: " + OpenSslReason();
    }
    // Neither unique_ptr calls its deleter on null, so a failed fopen passes through as a null key
    // and ends in the message below.
    std::unique_ptr<FILE, decltype(&std::fclose)> keyFile(std::fopen(keyPath.c_str(), "r"), std::fclose);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        keyFile ? PEM_read_PrivateKey(keyFile.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (!key) return "--tls-key " + keyPath + " is not a PEM private key: " + OpenSslReason();
    // The certificate is already in the context, so the key is compared with it here. OpenSSL's
    // own reason is dropped because the message states the mismatch itself.
    if (SSL_CTX_use_PrivateKey(context.get(), key.get()) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        ERR_clear_error();
        return "--tls-key " + keyPath + " does not belong to the certificate " + certPath;
    }
    return {};
}

// Gene values are drawn from these tables; an empty one would make every cat's gene 0.
struct DrawTable {
    // The bare table name; the message adds the root, the Contents folder and the .json ending.
    const char* path;
    size_t rows;
};

// The client's tables the rules do not read (what it shows only): these may be absent but must parse;
// every other table must be there.
const std::set<std::string_view> kDisplayOnlyTables = {
    "Contents/cattributes_grade",  "Contents/cat_satietystep", "Contents/accessory_info",
    "Contents/prohibit_word_info", "Contents/cat_defaultcat",
};

}  // namespace

bool StartupChecks::IsStorePublicKey(const std::string& key) {
    // A text exactly as long as the capacity is refused too, which leaves room for the terminating
    // zero.
    if (key.empty() || key.size() >= TABBYVALE_PUBLIC_KEY_CAPACITY) return false;
    // The library gives an empty result for a key text it cannot decode, "not verified" otherwise.
    const Signing::KeyPair probe = Signing::GenerateKeyPair();
    // Signed with a throwaway key, so the signature is well formed but is not expected to match
    // the given key. Only whether the result text is empty counts, not whether verification
    // succeeded.
    const std::string signature = Signing::Sign(probe.privateKey, "probe");
    std::array<char, TABBYVALE_RESULT_CAPACITY> result{};
    CheckVerify(key.c_str(), "probe", signature.c_str(), result.data());
    return result[0] != '\0';
}

std::string StartupChecks::CheckContent(const std::string& resourceRoot) {
    if (resourceRoot.empty()) return "no resource root: give --resource-root (the folder holding Contents/)";
    if (KindOf(resourceRoot) != Kind::Folder) {
        return "the resource root " + resourceRoot +
               " is not a folder (give --resource-root, the folder holding Contents/)";
    }
    // Files are checked on disk before any parsing, so a missing, unreadable or empty table is
    // named exactly instead of showing up as a parser complaint.
    for (const char* table : Pawmark::Resource::ContentTables::TablePaths()) {
        const std::string path = resourceRoot + "/" + table + ".json";
        const bool needed = !kDisplayOnlyTables.contains(table);
        const Kind kind = KindOf(path);
        // Only absence is forgiven for an optional table; a folder in its place still fails at the
        // next test.
        if (kind == Kind::Missing && !needed) continue;
        if (kind != Kind::File)
            return "content table " + path + (kind == Kind::Missing ? " is missing" : " is not a file");
        std::ifstream in(path, std::ios::binary);
        if (!in) return "content table " + path + " cannot be read: " + std::strerror(errno);
        // Looks at the first byte without consuming it. An optional table of zero length goes on
        // to the parser instead.
        if (needed && in.peek() == std::ifstream::traits_type::eof())
            return "content table " + path + " is empty";
    }

    // The client's own parser reads them; its complaints are caught so they can be named here.
    std::string lastPath;
    std::string complaint;
    // The parser's line reads "... cannot be read: REASON; the remaining tables are not loaded".
    auto previous = Engine::Debug::SetSink([&complaint](bool isError, std::string_view line) {
        // Keeps the first error only, since later lines could replace the cause with its
        // consequences.
        if (!isError || !complaint.empty()) return;
        constexpr std::string_view kLead = "cannot be read: ";
        // Cuts the reason out of the line: "... cannot be read: bad row; the remaining tables are
        // not loaded" becomes "bad row". When either marker is absent, that side of the text is
        // kept whole.
        const size_t start = line.find(kLead);
        complaint = start == std::string_view::npos ? line : line.substr(start + kLead.size());
        complaint = complaint.substr(0, complaint.find("; the remaining"));
    });
    Engine::Debug::SetQuiet(true);
    Pawmark::Resource::ContentTables tables;
    const bool loaded = tables.LoadResource([&](const std::string& table) -> std::optional<std::string> {
        // Remembers the table asked for most recently, which is the one to name if loading stops
        // there.
        lastPath = resourceRoot + "/" + table + ".json";
        std::ifstream in(lastPath, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    });
    Engine::Debug::SetQuiet(false);
    // The temporary sink refers to the local complaint, so it must not stay installed after this
    // function returns.
    Engine::Debug::SetSink(previous);
    if (!loaded)
        return "content table " + lastPath + " does not parse" + (complaint.empty() ? "" : ": " + complaint);

    const std::vector<DrawTable> drawn = {
        {"cattributes_fur", tables.GetCatAttrFurDic().Count()},
        {"cattributes_base_color", tables.GetCatAttrBaseColorDic().Count()},
        {"cattributes_pattern", tables.GetCatAttrPatternDic().Count()},
        {"cattributes_pattern_color", tables.GetCatAttrPatternColorDic().Count()},
        {"cattributes_eye_color", tables.GetCatAttrEyeColorDic().Count()},
        {"cattributes_personality", tables.GetCatAttrPersonalityDic().Count()},
        {"shop_luckybox", tables.GetShopLuckyBoxDic().Count()},
    };
    // A table can parse and still hold no rows, so the counts are tested separately.
    for (const DrawTable& table : drawn) {
        if (table.rows == 0)
            return "content table " + resourceRoot + "/Contents/" + table.path + ".json has no rows";
    }
    // Purebred rows point into other tables by index, and each such index must exist. For example,
    // row 3 with pattern 9 and no row 9 in cattributes_pattern is reported as "row 3 has pattern
    // 9, which cattributes_pattern has no row for".
    for (const auto& row : tables.GetCatPurebredDic()) {
        const auto bad = [&](const char* member, int32_t value, const char* target) {
            return "content table " + resourceRoot + "/Contents/cat_purebred.json: row " +
                   std::to_string(row._index) + " has " + member + " " + std::to_string(value) + ", which " +
                   target + " has no row for";
        };
        if (!tables.GetCatAttrPatternDic().Contains(row._pattern))
            return bad("pattern", row._pattern, "cattributes_pattern");
        if (!tables.GetCatAttrEyeColorDic().Contains(row._eyeColorL)) {
            return bad("eye_color_l", row._eyeColorL, "cattributes_eye_color");
        }
        if (!tables.GetCatAttrEyeColorDic().Contains(row._eyeColorR)) {
            return bad("eye_color_r", row._eyeColorR, "cattributes_eye_color");
        }
        if (!tables.GetCatAttrPersonalityDic().Contains(row._personality)) {
            return bad("personality", row._personality, "cattributes_personality");
        }
    }
    return {};
}

std::string StartupChecks::CheckSettings(const ServerConfig& config) {
    const Kind dataKind = KindOf(config.dataDir);
    // A missing data folder is accepted because the server makes it at start; a file or a device
    // under that name is not.
    if (dataKind != Kind::Missing && dataKind != Kind::Folder) {
        return "--data " + config.dataDir + " is not a folder";
    }
    // Execute permission on a folder is what allows opening and creating files inside it, so read
    // and write alone are not enough.
    if (dataKind == Kind::Folder && ::access(config.dataDir.c_str(), R_OK | W_OK | X_OK) != 0) {
        return "--data " + config.dataDir + ": " + std::strerror(errno);
    }
    for (const auto& [flag, path] :
         {std::pair{"--port-file", config.portFile}, std::pair{"--log-file", config.logFile},
          std::pair{"--metrics-port-file", config.metricsPortFile}}) {
        // The default log file lives in the data directory, which is made at start.
        if (flag == std::string("--log-file") && path == config.dataDir + "/pawmark-server.log") continue;
        if (std::string problem = CheckWritableFileSetting(flag, path); !problem.empty()) return problem;
    }
    // An empty key passes here, although IsStorePublicKey itself would refuse it.
    if (!config.storePublicKey.empty() && !IsStorePublicKey(config.storePublicKey)) {
        return "--store-public-key is not a public key (give the public_key line of pawmark-storekey)";
    }
    if (std::string problem = CheckTlsFiles(config.tlsCert, config.tlsKey); !problem.empty()) return problem;
    return CheckContent(config.resourceRoot);
}

std::string StartupChecks::CheckMadeCertificates(const std::string& dataDir, bool replaceCa) {
    const std::string dir = dataDir + "/tls";
    const std::vector<std::string> names = {"ca.pem", "ca-key.pem", "server.pem", "server-key.pem"};
    std::vector<std::string> present;
    std::vector<std::string> missing;
    for (const std::string& name : names)
        (KindOf(dir + "/" + name) == Kind::File ? present : missing).push_back(name);
    // None present means the set can be made from scratch, and none missing means it is complete.
    // Only a partial set is a problem: with just ca.pem gone, the message lists <data>/tls/ca.pem.
    if (present.empty() || missing.empty() || replaceCa) return {};
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + dir + "/" + name;
    return "missing " + list + " next to the existing certificates in " + dir +
           "; restore it, or start with --replace-ca true to make a new CA (every client then needs the "
           "new " +
           dir + "/ca.pem)";
}

std::string StartupChecks::ListenProblem(const std::string& host, int port) {
    // inet_pton takes numeric addresses only and does no name lookup, so localhost is mapped to
    // the IPv4 loopback by hand.
    const std::string address = host == "localhost" ? "127.0.0.1" : host;
    sockaddr_storage storage{};
    socklen_t length = 0;
    // Both pointers view the same storage, which is large enough for either family. The branch
    // that parses the address sets the family and the length that socket and bind use below.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
    } else if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
    } else {
        return "cannot listen on " + host + ":" + std::to_string(port) +
               ": the host is not an IP address or localhost (expected HOST:PORT, such as 127.0.0.1:8443)";
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::string("cannot open a socket: ") + std::strerror(errno);
    // The same options as the server's own listener, so the answer is the one it would get.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    std::string problem;
    // listen belongs to the probe: with SO_REUSEADDR, two sockets can in some cases both bind a
    // port, and the conflict then appears only when one tries to listen.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, 1) != 0) {
        problem = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        if (errno == EADDRINUSE)
            problem += " (another program listens there; stop it or give another --listen)";
    }
    ::close(fd);
    return problem;
}

}  // namespace PawmarkServer
