/*
 * Draws 32-bit numbers from sixteen static words and a position that moves through them. Both
 * bounded forms reduce the result of Next(), which seeds first when nothing has done so. Callers
 * share one sequence, so an extra draw in one place shifts the results everywhere after it.
 */
#include "game/utils/Well512.h"

#include <random>

#include "game/helper/DateTime.h"

namespace Pawmark::Utils {

std::array<uint32_t, 16> Well512::state{};
uint32_t Well512::index = 0;
bool Well512::seeded = false;

void Well512::Seed(const std::array<uint32_t, 16>& words) {
    state = words;
    index = 0;
    seeded = true;
}

void Well512::Seed(uint32_t seed) {
    std::mt19937 system(seed);
    std::array<uint32_t, 16> words{};
    // Non-negative 31-bit integers, as a signed "next integer" call of a system generator gives.
    for (uint32_t& w : words) w = system() >> 1;
    Seed(words);
}

void Well512::EnsureSeeded() {
    if (seeded) return;
    Seed(static_cast<uint32_t>(static_cast<uint64_t>(Helper::DateTime::Now().Ticks()) & 0xFFFFFFFFu));
}

uint32_t Well512::Next() {
    EnsureSeeded();
    uint32_t a = state[index];
    uint32_t c = state[(index + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(index + 9) & 15];
    c ^= c >> 11;
    a = state[index] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & 0xDA442D20u);
    // Adding 15 modulo 16 steps back one word: 0 goes to 15, then 14.
    index = (index + 15) & 15;
    a = state[index];
    state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[index];
}

uint32_t Well512::Next(uint32_t max) {
    return max == 0 ? 0 : Next() % max;
}

int32_t Well512::Next(int32_t min, int32_t max) {
    if (max == min) return min;
    // From -2000000000 to 2000000000 the span is 4000000000, too large for int32_t.
    const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(Next()) % span);
}

}  // namespace Pawmark::Utils
