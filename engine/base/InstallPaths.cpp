#include "engine/base/InstallPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>

namespace Engine {

namespace {
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string InstallPaths::ExecutableDirectory() {
    std::array<char, PATH_MAX> buffer{};
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> InstallPaths::ResourceRootCandidates(const std::string& executableDirectory) {
    if (executableDirectory.empty()) return {};
    return {
        executableDirectory + "/../share/pawmark/Resources",  // installed
        executableDirectory + "/../assets/Resources",         // a folder holding bin/ and assets/
    };
}

std::string InstallPaths::ResourceRoot(const std::string& executableDirectory, const std::string& fallback) {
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
