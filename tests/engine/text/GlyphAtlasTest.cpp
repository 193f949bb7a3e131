/*
 * Exercises the glyph atlas without a renderer: bitmaps go in through Add, and the returned
 * locations and the raw page pixels are then checked against each other. One test covers
 * placement, copying and padding on a 64-pixel page. The other fills small pages until Add returns
 * an empty result, then checks the page version counter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/GlyphAtlas.h"

namespace {

using Engine::GlyphAtlas;

// Spans are half-open, so rectangles that merely touch do not overlap: x 1 to 6 and x 6 to 11 give
// 6 < 6, which is false. Missing padding is therefore not caught here but by the empty-pixel
// check.
bool Overlap(const GlyphAtlas::Location& a, const GlyphAtlas::Location& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlasTest, PacksBitmapsApartAndCopiesTheirRows) {
    GlyphAtlas atlas(64, 2);
    std::vector<GlyphAtlas::Location> placed;
    // Bitmaps of mixed heights, each filled with its own value; the pitch is wider than the row.
    for (int i = 0; i < 12; ++i) {
        const int w = 5 + i % 4;
        const int h = 6 + (i * 3) % 9;
        // The three surplus bytes of each row carry the fill value too, so copying the whole pitch
        // instead of the width would show up in the padding pixel.
        std::vector<uint8_t> rows(static_cast<size_t>((w + 3) * h), static_cast<uint8_t>(10 + i));
        auto at = atlas.Add(w, h, rows.data(), w + 3);
        ASSERT_TRUE(at.has_value()) << i;
        EXPECT_EQ(at->width, w);
        EXPECT_EQ(at->height, h);
        EXPECT_GE(at->x, 1);
        EXPECT_GE(at->y, 1);
        EXPECT_LE(at->x + w, 64);
        EXPECT_LE(at->y + h, 64);
        for (const auto& other : placed) EXPECT_FALSE(Overlap(*at, other)) << i;
        placed.push_back(*at);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& at = placed[i];
        const auto& page = atlas.pages()[static_cast<size_t>(at.page)].pixels;
        EXPECT_EQ(page[static_cast<size_t>(at.y * 64 + at.x)], 10 + i);
        EXPECT_EQ(page[static_cast<size_t>((at.y + at.height - 1) * 64 + at.x + at.width - 1)], 10 + i);
        // The padding pixel right of the bitmap stays empty.
        if (at.x + at.width < 64) {
            EXPECT_EQ(page[static_cast<size_t>(at.y * 64 + at.x + at.width)], 0);
        }
    }
}

TEST(GlyphAtlasTest, OpensPagesUntilTheLimitThenRefuses) {
    GlyphAtlas atlas(32, 2);
    std::vector<uint8_t> bitmap(14 * 14, 255);
    std::vector<int> pages;
    for (int i = 0; i < 8; ++i) {
        auto at = atlas.Add(14, 14, bitmap.data(), 14);
        // A refusal is recorded as -1, so it would show in the page list compared below.
        pages.push_back(at ? at->page : -1);
    }
    // Four 14-pixel squares fit a 32-pixel page with padding; two pages hold eight; nothing more.
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_FALSE(atlas.Add(14, 14, bitmap.data(), 14).has_value());
    EXPECT_EQ(atlas.pages().size(), 2u);
    EXPECT_FALSE(atlas.Add(40, 4, bitmap.data(), 40).has_value()) << "wider than a page";

    GlyphAtlas fresh(32, 1);
    // The comma operator finishes the first Add before the version is read, so page 0 already
    // holds a bitmap at that point.
    const uint32_t before = (fresh.Add(2, 2, bitmap.data(), 2), fresh.pages()[0].version);
    fresh.Add(2, 2, bitmap.data(), 2);
    EXPECT_GT(fresh.pages()[0].version, before) << "each added bitmap marks its page changed";
}

}  // namespace
