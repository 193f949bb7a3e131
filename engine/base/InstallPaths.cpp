/*
 * Finds the resource folder by asking the kernel where the executable lies and testing folders
 * relative to it. A set environment variable wins and is returned as given, then comes the first
 * candidate that is a directory, then the caller's fallback. Nothing is cached, so each call looks
 * again.
 */
#include "engine/base/InstallPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

namespace Engine {

namespace {
// stat follows symbolic links, so a link to a directory counts as one.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string InstallPaths::ExecutableDirectory() {
    std::array<char, PATH_MAX> buffer{};
    // readlink writes no terminator, so the path is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> InstallPaths::ResourceRootCandidates(const std::string& executableDirectory) {
    if (executableDirectory.empty()) return {};
    std::vector<std::string> candidates = {
        executableDirectory + "/../share/pawmark/Resources",  // installed
        executableDirectory + "/../assets/Resources",         // a folder holding bin/ and assets/
    };
    // A build tree inside the source tree (<source>/build/<preset>/bin): the nearest folder above that
    // is a source tree (it has CMakeLists.txt), so no path of the building machine is compiled in.
    std::string above = executableDirectory;
    // From /src/build/debug/bin this tests /src/build/debug, /src/build and then /src, the third
    // of at most four levels.
    for (int level = 0; level < 4; ++level) {
        const size_t slash = above.rfind('/');
        // Stops below the file system root, which is not tested itself.
        if (slash == std::string::npos || slash == 0) break;
        above = above.substr(0, slash);
        struct stat st {};
        if (stat((above + "/CMakeLists.txt").c_str(), &st) == 0 && IsDirectory(above + "/assets/Resources")) {
            candidates.push_back(above + "/assets/Resources");
            break;
        }
    }
    return candidates;
}

std::string InstallPaths::ResourceRoot(const std::string& executableDirectory, const std::string& fallback) {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("PAWMARK_RESOURCE_ROOT"); env && *env) return env;
    for (const std::string& candidate : ResourceRootCandidates(executableDirectory)) {
        if (IsDirectory(candidate)) return candidate;
    }
    return fallback;
}

std::string InstallPaths::ResourceRoot(const std::string& fallback) {
    return ResourceRoot(ExecutableDirectory(), fallback);
}

}  // namespace Engine
