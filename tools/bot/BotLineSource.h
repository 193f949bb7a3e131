#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace PawmarkBot {

// The lines of the script: all of a file at once, or the lines of a stream (standard input) as they
// arrive, read on a thread of their own so that the game loop never waits for input.
class BotLineSource {
public:
    static std::unique_ptr<BotLineSource> FromLines(std::vector<std::string> lines);
    // Reads the stream until its end on a detached thread; the stream must outlive the program.
    static std::unique_ptr<BotLineSource> FromStream(std::istream& in);

    // The next line if one has arrived.
    std::optional<std::string> Next();
    // No line is left and none will come.
    bool Finished();

private:
    struct Shared {
        std::mutex mutex;
        std::deque<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

}  // namespace PawmarkBot
