/*
 * Keeps a second server off a data directory by holding an flock on a file inside it. Acquire
 * opens the file, takes the lock without waiting, and only then writes its own pid, so the text in
 * the file belongs to the last process that got the lock. The returned object owns the descriptor,
 * and destroying it ends the lock.
 */
#include "server/startup/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace PawmarkServer {
namespace {

// Gives the trimmed pid text, or an empty string when nothing can be read, in which case Acquire's
// message leaves the pid out.
std::string ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t length = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string DataDirectoryLock::LockPath(const std::string& dataDir) {
    return dataDir + "/server.lock";
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::string& dataDir,
                                                              std::string& error) {
    const std::string path = LockPath(dataDir);
    // There is no O_TRUNC here, since it would erase the holder's pid before the lock is decided.
    // O_CLOEXEC matters because an flock lives as long as any copy of the descriptor, so a program
    // started by the server could otherwise keep it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because the read and the close that follow can overwrite errno.
        const int reason = errno;
        const std::string holder = ReadHolder(fd);
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            error = "the data directory " + dataDir + " is in use by another pawmark-server" +
                    (holder.empty() ? std::string() : " (pid " + holder + ")") +
                    "; stop it or give another --data";
        } else {
            error = "cannot lock " + path + ": " + std::strerror(reason);
        }
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied before writing, or a shorter pid would leave old digits behind: "421\n" written over
    // "98765\n" would read "421\n5\n".
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        error = "cannot write the lock file " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock() {
    // The file stays (removing it would race a server that just opened it); closing drops the lock.
    ::close(_fd);
}

}  // namespace PawmarkServer
