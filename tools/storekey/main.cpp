// pawmark-storekey: makes the key pair of a sandbox store. The private key signs receipts (the
// client's store setting); the public key is what a server is told to trust (--store-public-key).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/BuildInfo.h"
#include "server/crypto/Signing.h"

namespace {

constexpr const char* kUsage =
    "usage: pawmark-storekey [--out FILE]\n"
    "makes a sandbox store key pair: \"private_key: <base64>\" and \"public_key: <base64>\" lines.\n"
    "  --out FILE   write them to FILE (mode 0600, a new file; refuses to replace one) instead of standard "
    "output\n"
    "  --version    the build\n"
    "keep the private key secret; the server is given the public key (--store-public-key).\n";

int UsageError(const std::string& message) {
    std::cerr << "pawmark-storekey: " << message << "\n(see --help)\n";
    return 2;
}

// Written under a temporary name in the same folder and linked into place, so the file is whole or
// absent, and an existing key (which signed receipts a server may still hold) is never replaced.
std::string WriteKeyFile(const std::string& path, const std::string& text) {
    if (::access(path.c_str(), F_OK) == 0) return path + " already exists; remove it or choose another file";
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + temp + ": " + std::strerror(errno);
    std::string problem;
    size_t written = 0;
    while (written < text.size() && problem.empty()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            problem = "cannot write " + temp + ": " + std::strerror(errno);
        else
            written += static_cast<size_t>(n);
    }
    if (problem.empty() && ::fsync(fd) != 0) problem = "cannot write " + temp + ": " + std::strerror(errno);
    if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + temp + ": " + std::strerror(errno);
    // link() fails when the name was taken meanwhile, where rename() would replace it.
    if (problem.empty() && ::link(temp.c_str(), path.c_str()) != 0) {
        problem = "cannot create " + path + ": " + std::strerror(errno);
    }
    ::unlink(temp.c_str());
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string outPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--version") {
            std::cout << Engine::BuildInfo::VersionLine("pawmark-storekey") << "\n";
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--out") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError("--out needs a file");
            outPath = args[++i];
        } else {
            return UsageError("unknown argument \"" + arg + "\"");
        }
    }
    const auto keys = PawmarkServer::Signing::GenerateKeyPair();
    if (keys.privateKey.empty() || keys.publicKey.empty()) {
        std::cerr << "pawmark-storekey: key generation failed\n";
        return 1;
    }
    const std::string text = "private_key: " + keys.privateKey + "\npublic_key: " + keys.publicKey + "\n";
    if (outPath.empty()) {
        std::cout << text << std::flush;
        if (!std::cout) {
            std::cerr << "pawmark-storekey: cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    if (const std::string problem = WriteKeyFile(outPath, text); !problem.empty()) {
        std::cerr << "pawmark-storekey: " << problem << "\n";
        return 1;
    }
    std::cout << "public_key: " << keys.publicKey << "\n";
    return 0;
}
