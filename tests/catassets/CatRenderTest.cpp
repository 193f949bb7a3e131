#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/model/ModelRegistration.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using Engine::Color32;
using Engine::Rect;
using RenderTest::PictureCompare;

// A shipped cat drawn by the GL backend as the game draws it, at thumbnail size: the coat with the
// Siamese base texture (cream body, dark face, ears, paws and tail) and eyes in a marker colour.
class CatRenderTest : public RenderTest::RenderFixture {
protected:
    void SetUp() override {
        SetUpScreen(72, 128);
        Engine::Resources::SetRoot(PAWMARK_ASSET_ROOT);
        Engine::ModelRegistration::RegisterAll();
    }

    std::shared_ptr<Engine::Texture2D> DrawCat(const char* model, float cameraZ) {
        Engine::GameObject* cat = Engine::Instantiate(std::string("Prefabs/Characters/") + model);
        EXPECT_TRUE(cat);
        if (!cat) return nullptr;
        auto coat = MakeMaterial("Engine/Toon");
        coat->SetTexture("_MainTex",
                         Engine::Resources::Load<Engine::Texture2D>("Characters/Textures/pattern_09"));
        auto eyes = MakeMaterial("Unlit/Color", {0, 1, 0, 1});
        for (auto* r : cat->GetComponentsInChildren<Engine::SkinnedMeshRenderer>())
            r->SetSharedMaterial(r->gameObject()->name() == "body" ? coat : eyes);
        auto* camera = MakeCamera({0, 0.42f, cameraZ}, {0, 0, 1, 1});
        camera->transform().SetRotation(Engine::Quaternion::LookRotation(
            (Engine::Vector3{0, 0.42f, 0} - Engine::Vector3{0, 0.42f, cameraZ}).normalized()));
        camera->SetFieldOfView(22.0f);
        MakeLight({0.3f, -0.5f, -cameraZ});
        return Render();
    }
};

TEST_F(CatRenderTest, CatFacesPlusZWithItsPatternWhereTheTextureSaysAndFillsAThumbnail) {
    auto front = DrawCat("Cat_Fur_01", 3.2f);
    ASSERT_TRUE(front);
    PictureCompare::Save(*front, "cat-front");
    auto background = PictureCompare::Near(Color32{0, 0, 255, 255}, 30);
    float cat = 1.0f - PictureCompare::Fraction(*front, background);
    EXPECT_GT(cat, 0.2f);
    EXPECT_LT(cat, 0.7f);
    // Seen from +z both eyes show; the dark Siamese points sit at the bottom (paws) and the face,
    // the cream coat on the chest between them.
    EXPECT_GT(PictureCompare::Fraction(*front, PictureCompare::Near(Color32{0, 255, 0, 255}, 60)), 0.01f);
    Rect box = PictureCompare::BoundingBox(*front, PictureCompare::Not(Color32{0, 0, 255, 255}, 30));
    auto band = [&](float from, float to) {  // rows from the bottom of the cat, as fractions of its height
        return Rect{box.x, box.y + box.height * from, box.width, box.height * (to - from)};
    };
    auto light = [&](Rect r) {
        Engine::Color c = PictureCompare::MeanColor(*front, r);
        return (c.r + c.g + c.b) / 3.0f;
    };
    float paws = light(band(0.0f, 0.12f));
    float chest = light(band(0.25f, 0.4f));
    EXPECT_LT(paws + 0.15f, chest);

    // From behind no eye shows.
    Engine::World::Reset();
    auto back = DrawCat("Cat_Fur_01", -3.2f);
    ASSERT_TRUE(back);
    PictureCompare::Save(*back, "cat-back");
    EXPECT_LT(PictureCompare::Fraction(*back, PictureCompare::Near(Color32{0, 255, 0, 255}, 60)), 0.002f);
}

}  // namespace
