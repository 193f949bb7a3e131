/*
 * Checks the sliced, tiled and filled rectangles of UIGeometry and the way UIBatcher joins quads
 * into overlay batches. The shapes are judged by triangle area, centre and single vertices, so
 * vertex order and the choice of diagonal stay free; where an index count is checked, it fixes the
 * number of quads. An area sum alone cannot see an overlap or a shape on the wrong side, so it is
 * paired with vertex, centre or bounds checks. The batching test adds quads in drawing order and
 * reads the result from the vector handed to the batcher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/OverlayBatch.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIBatcher.h"
#include "widgets/UIGeometry.h"

namespace {

using Engine::Rect;
using Engine::Vector2;
using Widgets::FillDirection;
using Widgets::UIGeometry;

// Winding does not matter here, but overlapping triangles count twice, so a matching total alone
// does not prove that a rectangle is covered.
float Area(const UIGeometry& g) {
    float area = 0.0f;
    // Written as i + 2 because size() is unsigned: size() - 2 would wrap to a huge number for
    // empty geometry.
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector2 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
                      c = g.positions[g.indices[i + 2]];
        // Half the cross product of two edges. Without fabs, triangles of opposite winding would
        // cancel out.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

// The area-weighted centre of the triangles.
Vector2 Centroid(const UIGeometry& g) {
    Vector2 sum;
    float total = 0.0f;
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Vector2 a = g.positions[g.indices[i]], b = g.positions[g.indices[i + 1]],
                      c = g.positions[g.indices[i + 2]];
        const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        // A triangle's centre is the mean of its corners; the division by 3 is folded into the
        // area weight.
        sum = sum + (a + b + c) * (area / 3.0f);
        total += area;
    }
    // Geometry without area gives the zero vector instead of a division by zero.
    return total > 0.0f ? sum / total : Vector2{};
}

// Every vertex's texture coordinate is where its position falls in `rect`, mapped onto `uv`.
void ExpectLinearUV(const UIGeometry& g, Rect rect, Rect uv) {
    // With rect (0, 0, 200, 100) and the whole texture, a vertex at (50, 100) must carry (0.25,
    // 1).
    for (size_t i = 0; i < g.positions.size(); ++i) {
        const Vector2 p = g.positions[i];
        EXPECT_NEAR(g.uvs[i].x, uv.x + (p.x - rect.x) / rect.width * uv.width, 1e-5f) << i;
        EXPECT_NEAR(g.uvs[i].y, uv.y + (p.y - rect.y) / rect.height * uv.height, 1e-5f) << i;
    }
}

// Position and texture coordinate must match on the same vertex: neighbouring quads may put
// several vertices at one point with different coordinates.
bool HasVertex(const UIGeometry& g, Vector2 position, Vector2 uv) {
    for (size_t i = 0; i < g.positions.size(); ++i)
        if (std::fabs(g.positions[i].x - position.x) < 1e-4f &&
            std::fabs(g.positions[i].y - position.y) < 1e-4f && std::fabs(g.uvs[i].x - uv.x) < 1e-5f &&
            std::fabs(g.uvs[i].y - uv.y) < 1e-5f)
            return true;
    return false;
}

TEST(GeometryTest, SlicedCornersKeepTheirSizeAndTexture) {
    UIGeometry g;
    const Rect rect(-100, -50, 200, 100);
    const Rect uv(0.25f, 0.5f, 0.5f, 0.5f);
    // Borders left 10, bottom 20, right 30, top 40 units; in the texture 0.05, 0.1, 0.15, 0.2.
    g.AddSliced(rect, uv, {10, 20, 30, 40}, {0.05f, 0.1f, 0.15f, 0.2f});
    // Nine quads of two triangles, six indices each: none is dropped or split.
    EXPECT_EQ(g.indices.size(), 9u * 6u);
    EXPECT_NEAR(Area(g), 200.0f * 100.0f, 0.01f);
    // The inner corners sit a border in from each outer corner, at the texture's inner corners.
    EXPECT_TRUE(HasVertex(g, {-90, -30}, {0.30f, 0.60f}));
    // Right border: x = 100 - 30 = 70 and u = 0.75 - 0.15 = 0.60.
    EXPECT_TRUE(HasVertex(g, {70, -30}, {0.60f, 0.60f}));
    // Top border: y = 50 - 40 = 10 and v = 1.0 - 0.2 = 0.80.
    EXPECT_TRUE(HasVertex(g, {-90, 10}, {0.30f, 0.80f}));
    EXPECT_TRUE(HasVertex(g, {70, 10}, {0.60f, 0.80f}));
    EXPECT_TRUE(HasVertex(g, {-100, -50}, {0.25f, 0.5f}));
    EXPECT_TRUE(HasVertex(g, {100, 50}, {0.75f, 1.0f}));

    // Narrower than its borders: they shrink together and the corners meet in the middle.
    UIGeometry narrow;
    // Left and right borders need 40 units but have 20, so both halve to 5 and 15 and meet at x =
    // 5. Top and bottom need 60 of 100 and keep their size. The texture borders do not shrink, so
    // u there is still 0.30.
    narrow.AddSliced(Rect(0, 0, 20, 100), uv, {10, 20, 30, 40}, {0.05f, 0.1f, 0.15f, 0.2f});
    EXPECT_NEAR(Area(narrow), 20.0f * 100.0f, 0.01f);
    EXPECT_TRUE(HasVertex(narrow, {5, 20}, {0.30f, 0.60f}));
    for (const Vector2& p : narrow.positions) EXPECT_TRUE(p.x >= -1e-4f && p.x <= 20.0001f) << p.x;
}

TEST(GeometryTest, TiledRepeatsFromTheBottomLeftAndCutsTheLastTiles) {
    UIGeometry g;
    const Rect uv(0.5f, 0.0f, 0.25f, 0.5f);
    g.AddTiled(Rect(0, 0, 250, 100), uv, {100, 40});
    EXPECT_EQ(g.indices.size(), 9u * 6u);  // 3 x 3 tiles
    EXPECT_NEAR(Area(g), 250.0f * 100.0f, 0.01f);
    // The top right tile is 50 x 20: half the tile's texture across, half up.
    EXPECT_TRUE(HasVertex(g, {250, 100}, {0.625f, 0.25f}));
    // The last tile starts at (200, 80) with the texture's near corner again.
    EXPECT_TRUE(HasVertex(g, {200, 80}, {0.5f, 0.0f}));
    // The first tile ends here with the texture's far corner, while the next one starts at the
    // same x with the near edge, so tiles cannot share vertices.
    EXPECT_TRUE(HasVertex(g, {100, 40}, {0.75f, 0.5f}));
}

TEST(GeometryTest, FillsShowTheirShareOnTheirSide) {
    const Rect rect(0, 0, 200, 100);
    const Rect uv(0, 0, 1, 1);
    const struct {
        FillDirection direction;
        float amount;
        bool invert;
        float share;  // of the rectangle's area
        // Tells the side, which the area cannot. For three quarters of a turn the top left quarter
        // is missing: ((100, 50) - 0.25 * (50, 75)) / 0.75 = (350/3, 125/3). An eighth of a turn
        // ends in the corner although the rectangle is not square.
        Vector2 centroid;
    } cases[] = {
        {FillDirection::Horizontal, 0.25f, false, 0.25f, {25, 50}},
        {FillDirection::Horizontal, 0.25f, true, 0.25f, {175, 50}},
        {FillDirection::Vertical, 0.4f, false, 0.4f, {100, 20}},
        {FillDirection::Vertical, 0.4f, true, 0.4f, {100, 80}},
        // Half a quarter turn from the left edge: the triangle above the diagonal.
        {FillDirection::Radial90, 0.5f, false, 0.5f, {200.0f / 3, 200.0f / 3}},
        {FillDirection::Radial90, 0.5f, true, 0.5f, {400.0f / 3, 100.0f / 3}},
        {FillDirection::Radial180, 0.5f, false, 0.5f, {50, 50}},
        {FillDirection::Radial180, 0.5f, true, 0.5f, {150, 50}},
        // From twelve o'clock: clockwise to three o'clock is the top right quarter.
        {FillDirection::Radial360, 0.25f, false, 0.25f, {150, 75}},
        {FillDirection::Radial360, 0.25f, true, 0.25f, {50, 75}},
        {FillDirection::Radial360, 0.5f, false, 0.5f, {150, 50}},
        {FillDirection::Radial360, 0.75f, false, 0.75f, {350.0f / 3, 125.0f / 3}},
        {FillDirection::Radial360, 0.125f, false, 0.125f, {400.0f / 3, 250.0f / 3}},
        {FillDirection::Radial360, 1.0f, false, 1.0f, {100, 50}},
        {FillDirection::Radial360, 0.0f, false, 0.0f, {0, 0}},
    };
    for (const auto& c : cases) {
        UIGeometry g;
        g.AddFilled(rect, uv, c.direction, c.amount, c.invert);
        const std::string what = std::to_string(static_cast<int>(c.direction)) + " " +
                                 std::to_string(c.amount) + (c.invert ? " inverted" : "");
        EXPECT_NEAR(Area(g), c.share * 200.0f * 100.0f, 1.0f) << what;
        ExpectLinearUV(g, rect, uv);
        for (const Vector2& p : g.positions) {
            EXPECT_TRUE(p.x >= -1e-3f && p.x <= 200.001f && p.y >= -1e-3f && p.y <= 100.001f) << what;
        }
        // A zero centroid marks the empty fill, which has no centre to compare.
        if (c.centroid.x > 0 || c.centroid.y > 0) {
            const Vector2 centre = Centroid(g);
            EXPECT_NEAR(centre.x, c.centroid.x, 0.5f) << what;
            EXPECT_NEAR(centre.y, c.centroid.y, 0.5f) << what;
        }
    }
}

Engine::OverlayVertex At(float x, float y) {
    return {{x, y}, {0, 0}, {255, 255, 255, 255}};
}

// Adds a quad at a screen rectangle with a batch key.
void AddQuad(Widgets::UIBatcher& batcher, const Widgets::UIBatcher::Key& key, Rect r) {
    // The indices are local to the quad; the batcher has to shift them when it appends to a batch.
    // The last argument gives the quad's bounds.
    batcher.Add(
        key, {At(r.xMin(), r.yMin()), At(r.xMin(), r.yMax()), At(r.xMax(), r.yMax()), At(r.xMax(), r.yMin())},
        {0, 1, 2, 0, 2, 3}, r);
}

TEST(GeometryTest, BatchesMergeAcrossOthersOnlyWhereNothingOverlaps) {
    Widgets::UIBatcher::Key sprites;
    sprites.texture = std::make_shared<Engine::Texture2D>(4, 4);
    Widgets::UIBatcher::Key glyphs;
    glyphs.texture = std::make_shared<Engine::Texture2D>(4, 4, Engine::TextureFormat::R8);
    glyphs.alphaOnly = true;
    // Same texture as the plain sprites, so the clip is the only difference that can keep the two
    // apart.
    Widgets::UIBatcher::Key clipped = sprites;
    clipped.clipped = true;
    clipped.clipRect = Rect(0, 0, 100, 100);

    // Forty cards in a grid, each a sprite with text on it: two batches.
    std::vector<Engine::OverlayBatch> cards;
    Widgets::UIBatcher cardBatcher(cards);
    for (int i = 0; i < 40; ++i) {
        // Five columns and eight rows, 100 x 60 apart, with cards of 90 x 50. The gaps keep a
        // later sprite off earlier text, so it may join the first batch, before the glyphs.
        const Rect card(static_cast<float>(i % 5) * 100, static_cast<float>(i / 5) * 60, 90, 50);
        AddQuad(cardBatcher, sprites, card);
        AddQuad(cardBatcher, glyphs, Rect(card.x + 10, card.y + 10, 70, 30));
    }
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].vertices.size(), 160u);
    EXPECT_EQ(cards[1].indexCount(), 240u);
    EXPECT_TRUE(cards[1].alphaOnly);
    // Entry 6 is the first index of the second quad: its local 0 plus the 4 vertices before it.
    EXPECT_EQ(cards[1].indices32[6], 4u) << "indices follow the vertices already in the batch";

    // A sprite over text over a sprite keeps that order: three batches; a clip is its own batch.
    std::vector<Engine::OverlayBatch> stack;
    Widgets::UIBatcher stackBatcher(stack);
    AddQuad(stackBatcher, sprites, Rect(0, 0, 100, 100));
    AddQuad(stackBatcher, glyphs, Rect(10, 10, 50, 20));
    // Overlaps the text at x 20 to 60, y 10 to 30. Joining the first batch would draw it under
    // that text, so it needs a batch of its own.
    AddQuad(stackBatcher, sprites, Rect(20, 0, 40, 40));
    // Overlaps nothing, so only its clip keeps it out of an earlier batch. It lies outside its
    // clip rectangle and is still kept.
    AddQuad(stackBatcher, clipped, Rect(300, 300, 10, 10));
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[0].vertices.size(), 4u);
    EXPECT_EQ(stack[2].vertices.size(), 4u);
    EXPECT_TRUE(stack[3].clipped);
    EXPECT_EQ(stack[3].clipRect, Rect(0, 0, 100, 100));
}

}  // namespace
