#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "tests/engine/render/RenderTestFixture.h"

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

class ToonShaderTest : public RenderTest::RenderFixture {
protected:
    void SetUp() override { SetUpScreen(128, 128); }

    // A white sphere lit from the upper left, seen from the front.
    MeshRenderer* LitSphere(const char* shader) {
        MakeCamera({0, 0, -5}, {0, 0, 0, 1});
        MakeLight({1, -1, 1});
        RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
        return MakeObject(Mesh::CreateSphere(1.0f, 48, 32), MakeMaterial(shader));
    }

    void ReferenceScene() {
        auto* sphere = LitSphere("Engine/Toon");
        sphere->material()->SetColor({1.0f, 0.75f, 0.5f, 1});
        sphere->material()->SetFloat("_OutlineWidth", 0.05f);
        MakeObject(Mesh::CreateCube(0.8f), MakeMaterial("Standard", {0.3f, 0.6f, 1, 1}), {1.6f, -1.2f, 0.5f});
    }

    // Share of the lit surface's pixels that fall into its three most common brightness levels
    // (of 32): flat bands put nearly all pixels there, smooth shading spreads them.
    static float ShareOfTopThreeLevels(const Texture2D& picture) {
        std::array<int, 32> histogram{};
        int total = 0;
        for (Color32 c : picture.GetPixels32()) {
            if (c.r < 12) continue;  // background and outline
            ++histogram[c.r / 8];
            ++total;
        }
        std::sort(histogram.rbegin(), histogram.rend());
        return total ? static_cast<float>(histogram[0] + histogram[1] + histogram[2]) / total : 0.0f;
    }
};

// The toon ramp shades in a few flat bands where the lit shader shades smoothly; the lit side is
// brighter than the far side either way.
TEST_F(ToonShaderTest, RampLightingShadesInFlatBands) {
    auto* sphere = LitSphere("Engine/Toon");
    sphere->material()->SetFloat("_OutlineWidth", 0.0f);
    auto toon = Render();
    PictureCompare::Save(*toon, "toon_bands");
    sphere->SetSharedMaterial(MakeMaterial("Standard"));
    auto standard = Render();
    PictureCompare::Save(*standard, "standard_smooth");

    EXPECT_GT(ShareOfTopThreeLevels(*toon), 0.85f);
    EXPECT_LT(ShareOfTopThreeLevels(*standard), 0.6f);
    for (const auto& picture : {toon, standard}) {
        Color upperLeft = PictureCompare::MeanColor(*picture, {40, 70, 12, 12});
        Color lowerRight = PictureCompare::MeanColor(*picture, {76, 46, 12, 12});
        EXPECT_GT(upperLeft.r, lowerRight.r + 0.2f);
    }
}

// The outline pass draws a ring of the outline colour around the silhouette, as wide as asked.
TEST_F(ToonShaderTest, OutlineRingsTheSilhouette) {
    auto* sphere = LitSphere("Engine/Toon");
    auto material = sphere->material();
    material->SetColor("_OutlineColor", {1, 0, 1, 1});  // magenta stands out from any shade of white
    auto isOutline = PictureCompare::Near({255, 0, 255, 255}, 40);
    auto isModel = PictureCompare::Not({0, 0, 0, 255}, 10);

    material->SetFloat("_OutlineWidth", 0.0f);
    auto bare = Render();
    material->SetFloat("_OutlineWidth", 0.08f);
    auto outlined = Render();
    PictureCompare::Save(*outlined, "toon_outline");

    EXPECT_EQ(PictureCompare::Fraction(*bare, isOutline), 0.0f);
    Rect inner = PictureCompare::BoundingBox(*bare, isModel);
    Rect outer = PictureCompare::BoundingBox(*outlined, isModel);
    // A radius-1 sphere 5 units away fills about 0.55 of a 40 degree view; 0.08 more on each side
    // adds about 4 pixels of 128.
    EXPECT_NEAR(outer.width - inner.width, 9.0f, 4.0f);
    EXPECT_TRUE(isOutline(outlined->GetPixel(static_cast<int>(outer.x) + 1, 64)));
    EXPECT_TRUE(isOutline(outlined->GetPixel(64, static_cast<int>(outer.yMax()) - 2)));
    EXPECT_FALSE(isOutline(outlined->GetPixel(64, 64))) << "the hull stays behind the model";
}

// The whole look against the committed reference (a loose, cell-by-cell comparison).
TEST_F(ToonShaderTest, MatchesReferencePicture) {
    ReferenceScene();
    std::string why;
    EXPECT_TRUE(PictureCompare::MatchesReference(*Render(), "toon_scene", why)) << why;
}

// The same shaders compile as GLSL ES 3.00 and draw the same picture on an OpenGL ES 3.0 context.
class ToonShaderGlesTest : public ToonShaderTest {
protected:
    void SetUp() override { SetUpScreen(128, 128, true); }
};

TEST_F(ToonShaderGlesTest, DrawsTheReferenceOnGles) {
    ASSERT_TRUE(headless->backend().isGles());
    ReferenceScene();
    auto picture = Render();
    // Nothing logged since the context was made: every program, the overlay's too, compiled.
    EXPECT_TRUE(errors.empty()) << errors.front();
    std::string why;
    EXPECT_TRUE(PictureCompare::MatchesReference(*picture, "toon_scene", why)) << why;
}

}  // namespace
