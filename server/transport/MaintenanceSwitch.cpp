#include "server/transport/MaintenanceSwitch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace PawmarkServer {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

MaintenanceSwitch::MaintenanceSwitch(bool configured, std::string flagPath)
    : _toggled(configured), _flagPath(std::move(flagPath)) {
    _fileSeen = Exists(_flagPath);
    _stopFd = ::eventfd(0, EFD_CLOEXEC);
    _watcher = std::thread([this] { WatchLoop(); });
}

MaintenanceSwitch::~MaintenanceSwitch() {
    const uint64_t one = 1;
    if (_stopFd >= 0) (void)!::write(_stopFd, &one, sizeof one);
    _watcher.join();
    if (_stopFd >= 0) ::close(_stopFd);
}

void MaintenanceSwitch::WatchLoop() {
    const std::string folder = FolderOf(_flagPath);
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    bool watching = false;
    constexpr uint32_t kEvents =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    while (true) {
        if (watch >= 0 && !watching) watching = ::inotify_add_watch(watch, folder.c_str(), kEvents) >= 0;
        _fileSeen = Exists(_flagPath);
        pollfd fds[2] = {{_stopFd, POLLIN, 0}, {watch, POLLIN, 0}};
        const int ready = ::poll(fds, watch >= 0 ? 2 : 1, 1000);
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) break;
        if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
            alignas(inotify_event) char events[4096];
            ssize_t length = 0;
            while ((length = ::read(watch, events, sizeof events)) > 0) {
                for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) watching = false;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        }
    }
    if (watch >= 0) ::close(watch);
}

}  // namespace PawmarkServer
