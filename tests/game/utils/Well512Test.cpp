#include "game/utils/Well512.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using Pawmark::Utils::Well512;

namespace {

std::array<uint32_t, 16> KnownState() {
    std::array<uint32_t, 16> s{};
    for (uint32_t i = 0; i < 16; ++i) s[i] = i * 0x9E3779B9u + 0x12345678u;
    return s;
}

}  // namespace

// The expected words were computed by a separate Python transcription of the generator (big
// integers masked to 32 bits), so a shift or mask slip on this side shows up here.
TEST(Well512Test, SequenceFromKnownStateMatchesReference) {
    const uint32_t expected[] = {0x80026559, 0x7d8f5baa, 0x8be3a21b, 0x868fcf7c, 0x7f944ee4,
                                 0x80f43341, 0xc16697c6, 0x36be29e3, 0x10bff8f0, 0x48229ac8,
                                 0x8627859e, 0x5b660415, 0x828225a0, 0x2073aa6d, 0xbb62f00c,
                                 0x3bbe3c06, 0x80932af1, 0x85cf55da, 0x51065cc2, 0xb2546008};
    Well512::Seed(KnownState());
    for (uint32_t word : expected) EXPECT_EQ(Well512::Next(), word);
}

TEST(Well512Test, RangesTakeTheRemainderOfTheNextWord) {
    Well512::Seed(KnownState());
    EXPECT_EQ(Well512::Next(3u), 0x80026559u % 3u);
    EXPECT_EQ(Well512::Next(0u), 0u);
    Well512::Seed(KnownState());
    EXPECT_EQ(Well512::Next(7, 7), 7);
    // A range across zero: the remainder is taken on 64 bits, so the span never overflows.
    EXPECT_EQ(Well512::Next(-5, 5), static_cast<int32_t>(-5 + static_cast<int64_t>(0x80026559u) % 10));
    Well512::Seed(KnownState());
    Well512::Next();
    const int64_t span = int64_t{INT32_MAX} - int64_t{INT32_MIN};
    EXPECT_EQ(Well512::Next(INT32_MIN, INT32_MAX),
              static_cast<int32_t>(int64_t{INT32_MIN} + static_cast<int64_t>(0x7d8f5baau) % span));
}

TEST(Well512Test, SeedingFromAValueIsRepeatable) {
    Well512::Seed(1234u);
    const uint32_t first = Well512::Next();
    const uint32_t second = Well512::Next();
    Well512::Seed(1234u);
    EXPECT_EQ(Well512::Next(), first);
    EXPECT_EQ(Well512::Next(), second);
    Well512::Seed(1235u);
    EXPECT_NE(Well512::Next(), first);
}
