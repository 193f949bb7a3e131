#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace PawmarkServer {

// Maintenance mode as requests read it: one atomic flag. It is on while the setting or the run-time
// toggle (signal) says so, or while the admin file exists. A watcher thread learns of the file from
// the kernel (inotify on its folder) the moment it is made or removed, and looks again once a second
// in case the folder itself went away, so no request pays for a file system call.
class MaintenanceSwitch {
public:
    MaintenanceSwitch(bool configured, std::string flagPath);
    ~MaintenanceSwitch();
    MaintenanceSwitch(const MaintenanceSwitch&) = delete;
    MaintenanceSwitch& operator=(const MaintenanceSwitch&) = delete;

    bool On() const {
        return _toggled.load(std::memory_order_relaxed) || _fileSeen.load(std::memory_order_relaxed);
    }
    void Set(bool on) { _toggled = on; }

private:
    void WatchLoop();

    std::atomic<bool> _toggled;
    std::atomic<bool> _fileSeen{false};
    std::string _flagPath;
    int _stopFd = -1;  // an eventfd that ends the watcher
    std::thread _watcher;
};

}  // namespace PawmarkServer
