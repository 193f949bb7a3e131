/*
 * Reads, writes and creates files and folders through the C++ library and POSIX calls, and reports
 * failure through the return value. No state is kept between calls. WriteAtomic needs the target's
 * folder to exist already, since its temporary file is made there; CreateDirectories can make that
 * folder first, calling itself for missing parents.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Debug.h"

namespace Engine {

namespace {
std::string ErrnoText() {
    return std::strerror(errno);
}

// Works on the text alone: "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".".
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

// An empty file gives an empty string, while a file that cannot be opened gives nullopt, so
// callers can tell the two apart.
std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

bool Files::WriteAtomic(const std::string& path, std::string_view data, mode_t mode) {
    std::string folder = ParentOf(path);
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        Debug::LogError("Cannot write \"" + path + "\": " + ErrnoText());
        return false;
    }
    std::string tempPath(name.data());
    // mkstemp takes no mode, so the wanted one is set here; unlike a mode given at creation, it is
    // not reduced by the umask.
    bool ok = fchmod(fd, mode) == 0;
    const char* p = data.data();
    size_t left = data.size();
    // write may take fewer bytes than asked, so the pointer and the count move by what was taken;
    // a call interrupted by a signal is repeated.
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target name on
    // incomplete content.
    if (ok && fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::LogError("Cannot write \"" + path + "\": " + ErrnoText());
        ::unlink(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Files::CreateDirectories(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            Debug::LogError("\"" + path + "\" exists and is not a folder");
            return false;
        }
        // Looks only for permission bits beyond `mode`: with 0700, a folder at 0755 leaves 0055
        // and goes on to the checks below, while one at 0500 leaves 0 and is accepted unchanged.
        if ((st.st_mode & 0777 & ~mode) == 0) return true;
        // Narrow only a folder of our own; a shared one (sticky, like /tmp, or someone else's) is
        // left alone with a warning.
        if (st.st_uid != geteuid() || (st.st_mode & S_ISVTX) != 0) {
            Debug::LogError("Folder \"" + path + "\" is open to other users and is not ours to restrict");
            return true;
        }
        if (chmod(path.c_str(), mode) != 0) {
            Debug::LogError("Cannot restrict \"" + path + "\": " + ErrnoText());
            return false;
        }
        return true;
    }
    std::string parent = ParentOf(path);
    // The recursion stops at ".", "/" or the first parent that exists. Created parents get 0755,
    // not `mode`.
    if (parent != path && parent != "." && parent != "/" && !IsDirectory(parent)) {
        if (!CreateDirectories(parent, 0755)) return false;
    }
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        Debug::LogError("Cannot create folder \"" + path + "\": " + ErrnoText());
        return false;
    }
    chmod(path.c_str(), mode);  // mkdir honours the umask; the folder gets exactly `mode`
    return IsDirectory(path);
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool Files::IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::string Files::ExecutableDirectory() {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "";
    buffer[n] = '\0';
    return ParentOf(buffer);
}

}  // namespace Engine
