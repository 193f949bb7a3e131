#include <gtest/gtest.h>

#include "engine/render/Overlay.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

class OverlayRenderTest : public RenderTest::RenderFixture {
protected:
    void TearDown() override {
        Overlay::RemoveSource("test");
        Overlay::RemoveSource("test2");
        RenderFixture::TearDown();
    }
    void DrawAndCheck() {
        MakeCamera({0, 0, -5}, {0, 0, 0, 1});
        MakeObject(Mesh::CreateCube(1.0f), MakeMaterial("Unlit/Color", {0, 0, 1, 1}));
        auto coverage = std::make_shared<Texture2D>(1, 1, TextureFormat::R8);
        coverage->SetPixel(0, 0, {128, 0, 0, 0});
        coverage->Apply();
        Overlay::AddSource(
            "test2",
            [](std::vector<OverlayBatch>& out) {
                // Added first but ordered after "test": drawn last, on top.
                out.push_back(Quad({0, 0, 10, 10}, {255, 255, 0, 255}));
            },
            5);
        Overlay::AddSource(
            "test",
            [&](std::vector<OverlayBatch>& out) {
                OverlayBatch hard = Quad({0, 0, 96, 48}, {255, 0, 0, 255});
                hard.clipped = true;
                hard.clipRect = {8, 8, 40, 32};
                out.push_back(hard);
                OverlayBatch soft = Quad({48, 0, 48, 48}, {255, 255, 255, 255});
                soft.clipped = true;
                soft.clipRect = {56, 8, 32, 32};
                soft.clipSoftness = {8, 8};
                out.push_back(soft);
                OverlayBatch glyphs = Quad({0, 56, 96, 40}, {0, 255, 0, 255}, coverage);
                glyphs.alphaOnly = true;
                out.push_back(glyphs);
                out.push_back(Quad({4, 4, 20, 20}, {255, 255, 255, 255}));  // white under yellow
            },
            0);
        auto picture = Render();
        PictureCompare::Save(*picture, "overlay");
        auto at = [&](int x, int y) { return picture->GetPixel(x, y); };
        EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 4)(at(30, 30)));
        EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 4)(at(47, 39)))
            << "hard clip: full colour up to the edge";
        EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 255}, 4)(at(52, 20))) << "clipped away";
        EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 255}, 4)(at(30, 42))) << "clipped away";
        EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 255}, 4)(at(30, 6))) << "clipped away";
        EXPECT_TRUE(PictureCompare::Near({255, 255, 255, 255}, 6)(at(72, 24))) << "inside the soft edge";
        Color32 fading = at(58, 24);  // 2 of 8 soft pixels in
        EXPECT_GT(fading.r, 30);
        EXPECT_LT(fading.r, 110);
        // Half coverage of green over the blue cube's surroundings (black) at the top.
        EXPECT_TRUE(PictureCompare::Near({0, 128, 0, 255}, 8)(at(5, 90)));
        EXPECT_TRUE(PictureCompare::Near({255, 255, 0, 255}, 4)(at(5, 5))) << "the later source on top";
        EXPECT_TRUE(PictureCompare::Near({255, 255, 255, 255}, 4)(at(15, 15)));
        EXPECT_EQ(headless->backend().stats().overlayBatches, 5u);

        // The same texture turned into RGBA of the same size samples as colour again.
        coverage->Reinitialize(1, 1, TextureFormat::RGBA32);
        coverage->SetPixel(0, 0, {0, 0, 255, 255});
        coverage->Apply();
        Overlay::AddSource("test", [&](std::vector<OverlayBatch>& out) {
            out.push_back(Quad({0, 56, 96, 40}, {255, 255, 255, 255}, coverage));
        });
        EXPECT_TRUE(PictureCompare::Near({0, 0, 255, 255}, 4)(Render()->GetPixel(5, 90)));
    }

    // Opaque rectangles only spare work: the picture is the same with and without them, whether a
    // batch lies under a later one's rectangle (hidden there), over it (still drawn), or the scene
    // lies under them (hidden below, showing elsewhere).
    void CheckOpaqueRectanglesChangeNothing() {
        MakeCamera({0, 0, -5}, {0, 0, 0, 1});
        MakeObject(Mesh::CreateCube(1.0f), MakeMaterial("Unlit/Color", {0, 0, 1, 1}));
        // A backdrop over the whole view, so that every showing box has scene in it.
        MakeObject(Mesh::CreateQuad(20.0f, 20.0f), MakeMaterial("Unlit/Color", {0.5f, 0.2f, 0.1f, 1}))
            ->transform()
            .SetPosition({0, 0, 3});
        // An outlined ball over the panels' edges: more triangles than are repeated per showing box, so
        // it is drawn once, scissored to the boxes it meets, and its outline is pushed past its vertices.
        auto outlined = MakeMaterial("Engine/Toon", {0.2f, 0.8f, 0.3f, 1});
        outlined->SetFloat("_OutlineWidth", 0.3f);
        outlined->SetColor("_OutlineColor", {0, 0, 0, 1});
        MakeObject(Mesh::CreateSphere(0.6f), outlined, {1.1f, 0.2f, -0.5f});
        struct Layout {
            const char* what;
            Rect white, red;              // two opaque panels, red drawn after white
            bool whiteClaims, redClaims;  // whether each tells its rectangle
        };
        const std::vector<Layout> layouts = {
            {"a bottom panel", {0, 0, 96, 48}, {0, 0, 40, 96}, true, false},
            {"both panels", {0, 0, 96, 48}, {0, 0, 40, 96}, true, true},
            {"a panel over the middle of another", {0, 0, 96, 48}, {20, 8, 56, 32}, true, true},
            {"a panel over the scene, which shows around it", {0, 0, 96, 40}, {44, 56, 8, 30}, true, true},
            {"panels leaving a band and two strips", {0, 0, 96, 48}, {16, 50, 64, 46}, true, true},
            {"a rectangle over all the screen", {0, 0, 96, 96}, {0, 0, 40, 96}, true, false},
        };
        for (const Layout& layout : layouts) {
            bool claim = false;
            Overlay::AddSource("test", [&](std::vector<OverlayBatch>& out) {
                out.push_back(Quad({0, 0, 96, 96}, {0, 255, 0, 128}));  // a veil over the scene
                OverlayBatch white = Quad(layout.white, {255, 255, 255, 255});
                OverlayBatch red = Quad(layout.red, {255, 0, 0, 255});
                if (claim && layout.whiteClaims) white.opaqueRects = {layout.white};
                if (claim && layout.redClaims) red.opaqueRects = {layout.red};
                out.push_back(white);
                out.push_back(red);
                out.push_back(Quad({30, 30, 36, 36}, {0, 0, 255, 96}));  // translucent, on top
            });
            const std::vector<Color32> plain = Render()->GetPixels32();
            claim = true;
            auto spared = Render();
            const std::vector<Color32> sparedPixels = spared->GetPixels32();
            ASSERT_EQ(plain.size(), sparedPixels.size());
            size_t different = 0;
            for (size_t i = 0; i < plain.size(); ++i) different += plain[i] == sparedPixels[i] ? 0 : 1;
            EXPECT_EQ(different, 0u) << layout.what;
            PictureCompare::Save(*spared, "overlay_opaque");
        }
    }

    static OverlayBatch Quad(Rect r, Color32 colour, std::shared_ptr<Texture> texture = nullptr) {
        OverlayBatch b;
        b.texture = std::move(texture);
        b.vertices = {{{r.xMin(), r.yMin()}, {0, 0}, colour},
                      {{r.xMax(), r.yMin()}, {1, 0}, colour},
                      {{r.xMax(), r.yMax()}, {1, 1}, colour},
                      {{r.xMin(), r.yMax()}, {0, 1}, colour}};
        b.indices16 = {0, 1, 2, 0, 2, 3};
        return b;
    }
};

// Batches draw over the cameras in source order; clipping cuts hard without softness and fades
// over the soft width with it; a coverage atlas takes its colour from the vertices.
TEST_F(OverlayRenderTest, ClippingSoftEdgesCoverageAndOrder) {
    DrawAndCheck();
}

TEST_F(OverlayRenderTest, OpaqueRectanglesChangeNoPixel) {
    CheckOpaqueRectanglesChangeNothing();
}

// The same overlay through an OpenGL ES 3.0 context.
class OverlayRenderGlesTest : public OverlayRenderTest {
protected:
    void SetUp() override { SetUpScreen(96, 96, true); }
};

TEST_F(OverlayRenderGlesTest, ClippingSoftEdgesCoverageAndOrder) {
    DrawAndCheck();
}

TEST_F(OverlayRenderGlesTest, OpaqueRectanglesChangeNoPixel) {
    CheckOpaqueRectanglesChangeNothing();
}

}  // namespace
