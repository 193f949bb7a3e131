#pragma once

#include <memory>
#include <string>

namespace PawmarkServer {

// An exclusive lock on a data directory (the file "server.lock" in it, holding the owner's pid), held
// for the life of the server: two servers on one directory would write one ledger from two processes.
// The kernel drops the lock when the process ends, however it ends, so a crash never leaves it stale.
class DataDirectoryLock {
public:
    // Takes the lock, or gives nothing with the reason in `error` (naming the holder's pid when
    // another process holds it). The directory must exist.
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::string& dataDir, std::string& error);
    ~DataDirectoryLock();

    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    static std::string LockPath(const std::string& dataDir);

private:
    explicit DataDirectoryLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace PawmarkServer
