#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Template.h"
#include "engine/model/ModelRegistration.h"
#include "tests/engine/model/GltfFixture.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

std::vector<uint8_t> FurPng() {
    Texture2D t(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) t.SetPixel(x, y, Color32(255, 200, 150, 255));
    return t.EncodeToPNG();
}

// The imported skinned bar, posed by its clip through an animator, drawn by the GL backend: the
// silhouette follows the bone the clip turns.
class ModelRenderTest : public RenderTest::RenderFixture {};

TEST_F(ModelRenderTest, AClipAtAGivenTimeMovesTheSilhouetteWithTheBones) {
    ModelRegistration::RegisterAll();
    ModelTest::GltfFixture fixture(FurPng());
    std::filesystem::create_directories(dir() + "/Resources/Prefabs");
    ASSERT_TRUE(fixture.Write(dir() + "/Resources/Prefabs/SkinnedBar.glb", true, true));
    GameObject* bar = Instantiate("Prefabs/SkinnedBar");
    ASSERT_TRUE(bar);

    // Orthographic, 30 pixels per unit, centred on (0, 1): pixel = 48 + 30 * (x, y - 1).
    Camera* camera = MakeCamera({0, 1, -5}, {0.5f, 0.5f, 0.5f, 1});
    camera->transform().SetRotation(Quaternion::identity());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.6f);
    MakeLight({0.3f, -0.4f, 1.0f});
    auto isBar = PictureCompare::Not({128, 128, 128, 255}, 30);

    auto* animator = bar->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(AnimatorController::FromText(
        R"({"states": [{"name": "Wave", "clip": "Wave", "loop": false}]})", "test"));

    // At the start of the clip the bar stands upright: x -0.5..0.5, y 0..2.
    animator->Play("Wave", 0.0f);
    animator->Evaluate(0.0f);
    auto upright = Render();
    Rect still = PictureCompare::BoundingBox(*upright, isBar);
    PictureCompare::Save(*upright, "model_clip_start");
    EXPECT_NEAR(still.xMin(), 33, 2);
    EXPECT_NEAR(still.xMax(), 63, 2);
    EXPECT_NEAR(still.yMin(), 18, 2);
    EXPECT_NEAR(still.yMax(), 78, 2);

    // At the end the tip bone has turned 90 degrees about z: the upper ring lies at x = -1,
    // y 0.5..1.5, so the top comes down and the bar reaches further left; the lower ring stays.
    animator->Play("Wave", 1.0f);
    animator->Evaluate(0.0f);
    auto bent = Render();
    Rect posed = PictureCompare::BoundingBox(*bent, isBar);
    PictureCompare::Save(*bent, "model_clip_end");
    EXPECT_NEAR(posed.xMin(), 18, 2);
    EXPECT_NEAR(posed.xMax(), 63, 2);
    EXPECT_NEAR(posed.yMin(), 18, 2);
    EXPECT_NEAR(posed.yMax(), 63, 2);
    EXPECT_EQ(PictureCompare::Fraction(*bent, isBar, {40, 68, 16, 8}), 0.0f) << "the top left its old place";
    EXPECT_GT(PictureCompare::Fraction(*bent, isBar, {20, 40, 6, 14}), 0.8f) << "and is on the left now";
    EXPECT_GT(PictureCompare::Fraction(*upright, isBar, {44, 66, 8, 8}), 0.9f);
}

}  // namespace
