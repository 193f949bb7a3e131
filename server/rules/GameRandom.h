#pragma once

#include <cstdint>
#include <random>

namespace PawmarkServer {

// The one source of chance of the game rules (box cats, genes, hash orders). A fixed seed makes every
// draw repeatable, which is how the rules that use chance are tested.
class GameRandom {
public:
    explicit GameRandom(uint64_t seed);

    // Uniform in [0, count); 0 when count is 0.
    uint64_t Below(uint64_t count);
    // True with the given probability (0 to 1).
    bool Chance(double probability);

private:
    std::mt19937_64 _engine;
};

}  // namespace PawmarkServer
