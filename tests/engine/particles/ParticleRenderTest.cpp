#include <gtest/gtest.h>

#include <algorithm>

#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using Engine::Color32;
using RenderTest::PictureCompare;

class ParticleRenderTest : public RenderTest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Engine::ParticleRegistration::RegisterAll();
    }

    // A still cloud of overlapping half-transparent orange quads in front of the camera.
    Engine::ParticleSystemRenderer* MakeCloud(Engine::BlendMode blend, Engine::Vector3 at) {
        auto* object = Engine::GameObject::Create("Cloud");
        object->transform().SetPosition(at);
        auto* ps = object->AddComponent<Engine::ParticleSystem>();
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 5;
        ps->looping = false;
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 40}};
        ps->shape = Engine::ParticleSystemShapeType::Sphere;
        ps->shapeRadius = 0.35f;
        ps->startSpeed = 0.0f;
        ps->startSize = 0.45f;
        ps->startColor = Engine::Color(1.0f, 0.5f, 0.1f, 0.5f);
        ps->Simulate(0.1f);
        auto* renderer = object->AddComponent<Engine::ParticleSystemRenderer>();
        renderer->blend = blend;
        return renderer;
    }
    static int MaxGreen(const Engine::Texture2D& picture, int x0, int x1) {
        int best = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = x0; x < x1; ++x) best = std::max(best, static_cast<int>(picture.GetPixel(x, y).g));
        return best;
    }

    // The two clouds side by side: additive on the left, alpha blended on the right.
    std::shared_ptr<Engine::Texture2D> RenderClouds() {
        MakeCamera({0, 0, -5}, {0, 0, 0, 1});
        MakeCloud(Engine::BlendMode::Additive, {-0.8f, 0, 0});
        MakeCloud(Engine::BlendMode::Alpha, {0.8f, 0, 0});
        errors.clear();
        return Render();
    }
    static void ExpectAddedAndCovered(const Engine::Texture2D& picture) {
        const auto lit = PictureCompare::Not({0, 0, 0, 255}, 8);
        EXPECT_GT(PictureCompare::Fraction(picture, lit, {0, 0, 48, 96}), 0.05f) << "the particles are drawn";
        EXPECT_GT(PictureCompare::Fraction(picture, lit, {48, 0, 48, 96}), 0.05f);
        // One particle alone gives green 0.5 * 0.5 = 64; overlaps reach far more only when added.
        EXPECT_GT(MaxGreen(picture, 0, 44), 160);
        EXPECT_LE(MaxGreen(picture, 52, 96), 132);
        // Nothing drawn far from the clouds.
        EXPECT_EQ(PictureCompare::Fraction(picture, lit, {0, 80, 96, 16}), 0.0f);
    }
};

// Additive particles add up where they overlap and grow brighter than any one of them; alpha
// blended ones cover each other and never pass their own colour.
TEST_F(ParticleRenderTest, AdditiveParticlesAddUpAndAlphaBlendedOnesCover) {
    auto picture = RenderClouds();
    PictureCompare::Save(*picture, "particles");
    ExpectAddedAndCovered(*picture);
}

// The particle shaders compile as GLSL ES 3.00 and draw the same on an OpenGL ES 3.0 context.
class ParticleRenderGlesTest : public ParticleRenderTest {
protected:
    void SetUp() override {
        SetUpScreen(96, 96, true);
        Engine::ParticleRegistration::RegisterAll();
    }
};

TEST_F(ParticleRenderGlesTest, SameCloudsOnGles) {
    ASSERT_TRUE(headless->backend().isGles());
    auto picture = RenderClouds();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ExpectAddedAndCovered(*picture);
}

}  // namespace
