#pragma once

#include <array>
#include <cstdint>

namespace Pawmark::Utils {

// The game's one shared random generator, WELL512. It seeds itself from the device clock on first
// use; tests seed it with a known state to check the sequence.
class Well512 {
public:
    static uint32_t Next();
    // Next() modulo max (max 0 gives 0).
    static uint32_t Next(uint32_t max);
    // min when max equals min, otherwise min plus Next() modulo (max - min), taken on 64 bits.
    static int32_t Next(int32_t min, int32_t max);

    // Replaces the state and restarts at word 0 (tests, replays).
    static void Seed(const std::array<uint32_t, 16>& state);
    // Seeds from a 32-bit value the way the first use does (a pseudo-random generator seeded with it
    // fills the sixteen words with non-negative integers).
    static void Seed(uint32_t seed);

private:
    static void EnsureSeeded();

    static std::array<uint32_t, 16> state;
    static uint32_t index;
    static bool seeded;
};

}  // namespace Pawmark::Utils
