/*
 * Answers whether maintenance mode is on by joining a stored toggle with the last known presence
 * of a flag file. Construction watches the file's folder and takes a first look; after that a
 * query itself decides whether that knowledge needs refreshing. The shared state is atomic because
 * queries may overlap.
 */
#include "server/transport/MaintenanceSwitch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PawmarkServer {
namespace {

// Gives "/run" for "/run/flag", "/" for "/flag" and "." for a bare "flag".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int64_t SteadyTicks() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

}  // namespace

MaintenanceSwitch::MaintenanceSwitch(bool configured, std::string flagPath)
    : _toggled(configured), _flagPath(std::move(flagPath)) {
    _watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    constexpr uint32_t kEvents =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    // The watch is added before the first look, so a file made in between is either seen by that
    // look or leaves an event for a later query.
    _watching = _watch >= 0 && ::inotify_add_watch(_watch, FolderOf(_flagPath).c_str(), kEvents) >= 0;
    Look();
}

MaintenanceSwitch::~MaintenanceSwitch() {
    if (_watch >= 0) ::close(_watch);
}

void MaintenanceSwitch::Look() {
    struct stat info {};
    _fileSeen = ::stat(_flagPath.c_str(), &info) == 0;
}

bool MaintenanceSwitch::On() {
    if (_watching.load(std::memory_order_relaxed)) {
        alignas(inotify_event) char events[4096];
        bool changed = false;
        ssize_t length = 0;
        while ((length = ::read(_watch, events, sizeof events)) > 0) {
            changed = true;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // The folder itself went away: from now on look once a second instead.
                if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) _watching = false;
                // Records vary in size: the header is followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (changed) Look();
    } else {
        const int64_t now = SteadyTicks();
        int64_t next = _nextLook.load();
        // When several callers are due at once, the exchange lets one of them look and moves the
        // deadline on by a second; the others use the last known answer.
        if (now >= next &&
            _nextLook.compare_exchange_strong(
                next, now + std::chrono::steady_clock::duration(std::chrono::seconds(1)).count())) {
            Look();
        }
    }
    return _toggled.load(std::memory_order_relaxed) || _fileSeen.load(std::memory_order_relaxed);
}

}  // namespace PawmarkServer
