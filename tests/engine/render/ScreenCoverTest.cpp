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

// The showing part as boxes: they must tile exactly the pixels no cover holds.
TEST(ScreenCoverTest, UncoveredBoxesTileWhatShows) {
    const Box screen{0, 0, 60, 90};
    const std::vector<std::vector<Box>> layouts = {
        {},
        {{0, 0, 60, 90}},
        {{0, 0, 60, 10}, {5, 10, 55, 70}, {0, 80, 60, 90}},  // a drawer with margins under a bar
        {{10, 10, 20, 20}, {30, 30, 50, 60}, {15, 15, 35, 35}},
        {{-5, 40, 65, 50}},
        // Two small holes far apart: drawn per box.
        {{0, 0, 60, 5},
         {0, 10, 60, 80},
         {0, 85, 60, 90},
         {0, 5, 5, 10},
         {10, 5, 60, 10},
         {0, 80, 50, 85},
         {55, 80, 60, 85}},
    };
    for (size_t i = 0; i < layouts.size(); ++i) {
        std::vector<Box> boxes = ScreenCover::UncoveredBoxes(screen, layouts[i], 100);
        // When the boxes would fill most of their bounds, the bounds come alone: then check those.
        if (boxes.size() == 1 && !layouts[i].empty()) {
            EXPECT_EQ(boxes[0], ScreenCover::UncoveredBounds(screen, layouts[i])) << "layout " << i;
            continue;
        }
        std::vector<int> count(60 * 90, 0);
        for (const Box& b : boxes)
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x) ++count[static_cast<size_t>(y * 60 + x)];
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 60; ++x) {
                bool covered = false;
                for (const Box& c : layouts[i])
                    covered = covered || (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1);
                ASSERT_EQ(count[static_cast<size_t>(y * 60 + x)], covered ? 0 : 1)
                    << "layout " << i << " pixel " << x << ", " << y;
            }
    }
    // The drawer leaves a bar's worth between it and the top bar plus two margins: three boxes.
    EXPECT_EQ(ScreenCover::UncoveredBoxes(screen, layouts[2], 100).size(), 3u);
    EXPECT_EQ(ScreenCover::UncoveredBoxes(screen, layouts[5], 100).size(), 2u);
    // Past the limit, the bounding box alone.
    const std::vector<Box> few = ScreenCover::UncoveredBoxes(screen, layouts[3], 2);
    ASSERT_EQ(few.size(), 1u);
    EXPECT_EQ(few[0], screen);
    EXPECT_TRUE(ScreenCover::UncoveredBoxes(screen, layouts[1], 8).empty());
}

}  // namespace
