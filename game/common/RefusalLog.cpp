/*
 * Builds the refusal line and remembers it in a mutex-guarded set, so that a repeat returns before
 * it reaches the log.
 */
#include "game/common/RefusalLog.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/base/Debug.h"

namespace Pawmark::Common {

namespace {
std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

std::set<std::string>& Written() {
    static std::set<std::string> written;
    return written;
}
}  // namespace

void RefusalLog::Missing(std::string_view missing, std::string_view skipped) {
    std::string line = std::string(skipped) + " skipped: " + std::string(missing) + " is missing";
    {
        const std::lock_guard<std::mutex> lock(Guard());
        // insert reports false for a line already held; checking and adding under one lock lets
        // only one thread log it.
        if (!Written().insert(line).second) return;
    }
    Engine::Debug::Log(line);
}

void RefusalLog::Forget() {
    const std::lock_guard<std::mutex> lock(Guard());
    Written().clear();
}

}  // namespace Pawmark::Common
