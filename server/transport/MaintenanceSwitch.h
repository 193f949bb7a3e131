#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace PawmarkServer {

// Maintenance mode as requests read it. It is on while the setting or the run-time toggle (signal)
// says so, or while the admin file exists. The kernel tells of the file (inotify on its folder): a
// request only drains that queue without waiting, and looks at the file itself only when something
// in the folder was made, moved or removed, or once a second when the folder cannot be watched. So
// a file made before a request is always seen by it, and no request pays for a path lookup.
class MaintenanceSwitch {
public:
    MaintenanceSwitch(bool configured, std::string flagPath);
    ~MaintenanceSwitch();
    MaintenanceSwitch(const MaintenanceSwitch&) = delete;
    MaintenanceSwitch& operator=(const MaintenanceSwitch&) = delete;

    bool On();
    void Set(bool on) { _toggled = on; }

private:
    void Look();

    std::atomic<bool> _toggled;
    std::atomic<bool> _fileSeen{false};
    std::string _flagPath;
    int _watch = -1;  // inotify descriptor, non-blocking; open as long as the switch lives
    std::atomic<bool> _watching{false};
    std::atomic<int64_t> _nextLook{0};  // steady-clock ticks of the next look without a watch
};

}  // namespace PawmarkServer
