/*
 * Queues script lines behind a mutex, filled at once from a list or by a reader thread from a
 * stream, and hands them out in order without waiting for input.
 */
#include "tools/bot/BotLineSource.h"

#include <thread>

namespace PawmarkBot {

std::unique_ptr<BotLineSource> BotLineSource::FromLines(std::vector<std::string> lines) {
    auto source = std::make_unique<BotLineSource>();
    source->_shared->lines.assign(lines.begin(), lines.end());
    source->_shared->ended = true;
    return source;
}

// The thread holds its own reference to the shared queue, so the BotLineSource may be destroyed
// while a read is still blocked.
std::unique_ptr<BotLineSource> BotLineSource::FromStream(std::istream& in) {
    auto source = std::make_unique<BotLineSource>();
    std::shared_ptr<Shared> shared = source->_shared;
    // Detached: a blocked read must not keep the program from ending once the script says quit.
    std::thread([shared, &in] {
        std::string line;
        while (std::getline(in, line)) {
            std::lock_guard lock(shared->mutex);
            shared->lines.push_back(line);
        }
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
    }).detach();
    return source;
}

std::optional<std::string> BotLineSource::Next() {
    std::lock_guard lock(_shared->mutex);
    if (_shared->lines.empty()) return std::nullopt;
    std::string line = std::move(_shared->lines.front());
    _shared->lines.pop_front();
    return line;
}

bool BotLineSource::Finished() {
    std::lock_guard lock(_shared->mutex);
    // An empty queue alone may just mean that the next line has not arrived.
    return _shared->ended && _shared->lines.empty();
}

}  // namespace PawmarkBot
