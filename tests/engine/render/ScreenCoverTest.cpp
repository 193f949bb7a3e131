#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ScreenCover.h"

namespace {

using Engine::ScreenCover;
using Box = ScreenCover::Box;

struct Case {
    const char* what;
    Box area;
    std::vector<Box> covers;
    Box expected;
};

TEST(ScreenCoverTest, UncoveredBoundsOfAnAreaUnderOpaqueBoxes) {
    const Box screen{0, 0, 540, 960};
    const std::vector<Case> cases = {
        {"no covers", screen, {}, screen},
        {"a cover outside", screen, {{600, 0, 700, 100}}, screen},
        {"one cover over all", screen, {{-1, -1, 541, 961}}, {}},
        {"bottom bar", screen, {{0, 0, 540, 100}}, {0, 100, 540, 960}},
        {"bars at top and bottom", screen, {{0, 0, 540, 100}, {0, 900, 540, 960}}, {0, 100, 540, 900}},
        // Two covers that meet leave nothing between them.
        {"two halves", screen, {{0, 0, 270, 960}, {270, 0, 540, 960}}, {}},
        // A gap of one pixel column keeps the whole height showing there.
        {"a pixel gap", screen, {{0, 0, 269, 960}, {270, 0, 540, 960}}, {269, 0, 270, 960}},
        {"a hole in the middle",
         screen,
         {{0, 0, 540, 400}, {0, 500, 540, 960}, {0, 400, 200, 500}, {300, 400, 540, 500}},
         {200, 400, 300, 500}},
        {"a drawer with margins",
         screen,
         {{0, 0, 540, 100}, {5, 100, 535, 800}, {0, 860, 540, 960}},
         {0, 100, 540, 860}},
        {"an empty area", {10, 10, 10, 20}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenCover::UncoveredBounds(c.area, c.covers), c.expected) << c.what;
}

}  // namespace
