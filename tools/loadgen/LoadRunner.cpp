#include "tools/loadgen/LoadRunner.h"

#include <algorithm>
#include <thread>

namespace PawmarkLoad {

LoadRunner::LoadRunner(size_t threads) {
    // Concurrency hint 1: each io_context is run by one thread only, so Asio leaves out its locking.
    for (size_t i = 0; i < std::max<size_t>(1, threads); ++i) {
        _contexts.push_back(std::make_unique<boost::asio::io_context>(1));
    }
}

void LoadRunner::RunUntilIdle() {
    std::vector<std::thread> threads;
    for (auto& context : _contexts) {
        threads.emplace_back([&context] {
            context->restart();
            context->run();
        });
    }
    for (auto& thread : threads) thread.join();
}

}  // namespace PawmarkLoad
