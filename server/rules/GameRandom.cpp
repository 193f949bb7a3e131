/*
 * Draws numbers for the rules from one engine, so each draw depends on those before it.
 */
#include "server/rules/GameRandom.h"

namespace PawmarkServer {

// Seed 0 asks the system for a seed, so only other seeds repeat.
GameRandom::GameRandom(uint64_t seed) : _engine(seed != 0 ? seed : std::random_device{}()) {}

uint64_t GameRandom::Below(uint64_t count) {
    // Without this, count - 1 would wrap to the largest uint64_t.
    if (count == 0) return 0;
    return std::uniform_int_distribution<uint64_t>(0, count - 1)(_engine);
}

bool GameRandom::Chance(double probability) {
    // Certain outcomes return without advancing the engine.
    if (probability <= 0.0) return false;
    if (probability >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_engine) < probability;
}

}  // namespace PawmarkServer
