#pragma once

#include <boost/asio/io_context.hpp>
#include <cstddef>
#include <memory>
#include <vector>

namespace PawmarkLoad {

// A small fixed pool of threads for the players: each thread runs its own io_context, and each player
// lives on one of them, so a player's steps never cross threads and need no locks, and the load tool
// costs a few threads however many players it drives.
class LoadRunner {
public:
    explicit LoadRunner(size_t threads);
    LoadRunner(const LoadRunner&) = delete;
    LoadRunner& operator=(const LoadRunner&) = delete;

    size_t Threads() const { return _contexts.size(); }
    // The thread of the player with this number: players are dealt out to the threads in turn.
    size_t ThreadOf(size_t player) const { return player % _contexts.size(); }
    boost::asio::io_context& ContextFor(size_t player) { return *_contexts[ThreadOf(player)]; }
    // Runs every io_context on its own thread until none has work left (each player's part of a phase
    // is done), then returns; work posted before is what runs.
    void RunUntilIdle();

private:
    std::vector<std::unique_ptr<boost::asio::io_context>> _contexts;
};

}  // namespace PawmarkLoad
