/*
 * Checks the quads and the material that a particle renderer makes from a simulated system,
 * without comparing pictures. The tests change the settings of the shared system, advance it with
 * Simulate and then have the mesh built, so that order matters: the mesh shows the particles as
 * they were at the build. It is built through OnWillRenderObject with a real camera, through
 * BuildMesh with view axes passed in directly, or through a whole frame of the backend. The
 * vertices, colours and texture coordinates are then compared with the system's own particle list.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleShaders.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using Engine::ParticleSystem;
using Engine::ParticleSystemRenderer;
using Engine::Vector2;
using Engine::Vector3;

class ParticleSystemRendererTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::ParticleRegistration::RegisterAll();
        // Current() still returns a backend after this: the last test renders a frame through it,
        // with no graphics context needed.
        Engine::RenderBackend::SetCurrent(nullptr);
        auto* object = Engine::GameObject::Create("Sparkles");
        system = object->AddComponent<ParticleSystem>();
        // Clears whatever the system may have begun under its default settings, so the tests see
        // only particles made with the values below.
        system->Stop(false, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        system->useAutoRandomSeed = false;
        system->rateOverTime = 0.0f;
        // Without speed the particles stay where they were born, and the long life outlasts the
        // short steps taken here.
        system->startSpeed = 0.0f;
        system->startLifetime = 10.0f;
        // Random rotation and size make the quads differ, so the geometry checks cannot pass for
        // one upright unit quad alone.
        system->startRotation = Engine::MinMaxFloat(0.0f, 360.0f);
        system->startSize = Engine::MinMaxFloat(0.5f, 1.5f);
        system->shape = Engine::ParticleSystemShapeType::Sphere;
        // Five particles at time zero, unless a test replaces the burst.
        system->bursts = {{0.0f, 5}};
        renderer = object->AddComponent<ParticleSystemRenderer>();
    }

    // Both components belong to the game object; the fixture points at them and does not delete
    // them.
    ParticleSystem* system = nullptr;
    ParticleSystemRenderer* renderer = nullptr;
};

TEST_F(ParticleSystemRendererTest, QuadsFaceTheCameraAtEachParticleWithItsSizeAndColour) {
    system->startColor = Engine::Color(1.0f, 0.5f, 0.25f, 1.0f);
    system->transform().SetPosition(Vector3(0.0f, 2.0f, 0.0f));  // local particles are drawn in world space
    system->Simulate(0.1f);
    auto* cameraObject = Engine::GameObject::Create("Camera");
    // An off-axis camera: quads merely lying in the world's XY plane would fail the view plane
    // check.
    cameraObject->transform().SetPosition(Vector3(3.0f, 1.0f, -5.0f));
    cameraObject->transform().LookAt(Vector3::zero());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    renderer->OnWillRenderObject(*camera);

    const auto mesh = renderer->meshToDraw();
    ASSERT_NE(mesh, nullptr);
    // 5 particles with 4 corners give 20 vertices, and 2 triangles a quad give 10.
    ASSERT_EQ(mesh->vertices().size(), 20u);
    EXPECT_EQ(mesh->triangleCount(), 10u);
    const Vector3 forward = cameraObject->transform().forward();
    for (size_t i = 0; i < 5; ++i) {
        const auto& p = system->particles()[i];
        // Particle i owns vertices i * 4 to i * 4 + 3. The indices match because the default
        // additive blend keeps the order of emission.
        const Vector3* q = &mesh->vertices()[i * 4];
        const Vector3 center = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        // The mean of the corners is the particle's place whatever its rotation. Particle
        // positions are local, so the object's offset of (0, 2, 0) is added.
        EXPECT_NEAR(Vector3::Distance(center, p.position + Vector3(0, 2, 0)), 0.0f, 1e-4f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(Vector3::Dot(q[k] - center, forward), 0.0f, 1e-4f) << "in the view plane";
        // Corners run around the quad, so these are two neighbouring sides, and rotation leaves
        // their length alone.
        EXPECT_NEAR(Vector3::Distance(q[0], q[1]), p.size, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(q[1], q[2]), p.size, 1e-4f);
        // 0.5 * 255 = 127.5 rounds to 128, and 0.25 * 255 = 63.75 rounds to 64.
        EXPECT_EQ(mesh->colors()[i * 4], Engine::Color32(255, 128, 64, 255));
    }
    // The vertices are already in world space, so any other matrix would move them a second time.
    EXPECT_EQ(renderer->localToWorldMatrix(), Engine::Matrix4x4::identity());
}

TEST_F(ParticleSystemRendererTest, AlphaBlendedQuadsComeBackToFrontAdditiveOnesAsEmitted) {
    system->shape = Engine::ParticleSystemShapeType::Box;
    system->shapeBoxSize = Vector3(0.0f, 0.0f, 10.0f);  // spread in depth along z
    system->bursts = {{0.0f, 20}};
    system->Simulate(0.01f);
    auto quadDepths = [&] {
        std::vector<float> depths;
        const auto& v = renderer->meshToDraw()->vertices();
        // One corner is enough: the axes passed to BuildMesh lie in the XY plane, so the four
        // corners share their particle's z.
        for (size_t i = 0; i < v.size(); i += 4) depths.push_back(v[i].z);
        return depths;
    };
    std::vector<float> emitted;
    for (const auto& p : system->particles()) emitted.push_back(p.position.z);
    renderer->BuildMesh(Vector3::right(), Vector3::up(), Vector3::forward());
    EXPECT_EQ(quadDepths(), emitted) << "additive: as emitted";

    renderer->blend = Engine::BlendMode::Alpha;
    // There is no Simulate between the two builds, so the blend is the only thing that differs.
    renderer->BuildMesh(Vector3::right(), Vector3::up(), Vector3::forward());
    const auto sorted = quadDepths();
    // Read backwards the depths must rise, which means they fall from the first quad to the last.
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend())) << "farthest (largest z ahead) first";
    // Guards the check above, which would prove nothing if the particles had been emitted in
    // sorted order.
    EXPECT_NE(sorted, emitted);
}

TEST_F(ParticleSystemRendererTest, TextureSheetPicksTheTileOfTheFrame) {
    system->textureSheetAnimation = true;
    system->textureSheetTilesX = 2;
    system->textureSheetTilesY = 2;
    system->textureSheetStartFrame = 1.0f;  // the top right tile, at birth
    system->bursts = {{0.0f, 1}};
    // 0.01 s is a thousandth of the 10 s life, too little to move on from the start frame.
    system->Simulate(0.01f);
    renderer->BuildMesh(Vector3::right(), Vector3::up());
    const auto& uv = renderer->meshToDraw()->uv();
    ASSERT_EQ(uv.size(), 4u);
    // Corner 0 is the tile's lower left and corner 2 its upper right. With v pointing up, the top
    // right tile of a 2 by 2 sheet spans 0.5 to 1 on both axes.
    EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
    EXPECT_EQ(uv[2], Vector2(1.0f, 1.0f));
}

TEST_F(ParticleSystemRendererTest, BlendPicksTheParticleShaderAndTheBackendBuildsTheMesh) {
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), Engine::ParticleShaders::kAdditive);
    auto* alpha = Engine::GameObject::Create("Smoke");
    alpha->AddComponent<ParticleSystem>();
    auto* alphaRenderer = alpha->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(alphaRenderer->sharedMaterial()->shader()->name(), Engine::ParticleShaders::kAdditive);
    alphaRenderer->blend = Engine::BlendMode::Alpha;
    alphaRenderer->BuildMesh(Vector3::right(), Vector3::up());
    EXPECT_EQ(alphaRenderer->sharedMaterial()->shader()->name(), Engine::ParticleShaders::kAlphaBlended)
        << "its own material follows a later change of blend";
    auto own = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Transparent"));
    alphaRenderer->SetSharedMaterial(own);
    alphaRenderer->blend = Engine::BlendMode::Additive;
    alphaRenderer->BuildMesh(Vector3::right(), Vector3::up());
    // Compares the pointer, so a new material with the same shader would fail too.
    EXPECT_EQ(alphaRenderer->sharedMaterial(), own) << "a material given to it stays";

    // A copy of a live effect: its own material is still its own, so a change of blend applies.
    auto* copy = Engine::Instantiate(renderer->gameObject())->GetComponent<ParticleSystemRenderer>();
    copy->blend = Engine::BlendMode::Alpha;
    copy->BuildMesh(Vector3::right(), Vector3::up());
    EXPECT_EQ(copy->sharedMaterial()->shader()->name(), Engine::ParticleShaders::kAlphaBlended);
    // The original stays additive, so the copy does not share its material.
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), Engine::ParticleShaders::kAdditive);

    WriteResource("Effects/Smoke.prefab.json", R"({"components": [{"type": "ParticleSystem"},
        {"type": "ParticleSystemRenderer", "fields": {"blend": "Alpha"}}]})");
    auto* smoke = Engine::Instantiate("Effects/Smoke");
    ASSERT_NE(smoke, nullptr);
    auto* smokeRenderer = smoke->GetComponent<ParticleSystemRenderer>();
    // No mesh is built first: the blend read from the template must already show when the material
    // is asked for.
    const auto shader = smokeRenderer->sharedMaterial()->shader();
    EXPECT_EQ(shader->name(), Engine::ParticleShaders::kAlphaBlended);
    EXPECT_EQ(shader->renderQueue(), Engine::ShaderDesc::kTransparentQueue);
    EXPECT_EQ(shader->passes().at(0).blend, Engine::BlendMode::Alpha);
    // Without depth writes, a see-through quad does not hide what is drawn behind it later.
    EXPECT_FALSE(shader->passes().at(0).depthWrite);

    // The null backend calls OnWillRenderObject like a real one: the quads are there to draw.
    system->Simulate(0.1f);
    Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    // Nothing has built this renderer's mesh yet, so the quads found below must come from
    // RenderFrame.
    EXPECT_EQ(renderer->meshToDraw(), nullptr);
    Engine::RenderBackend::Current()->RenderFrame();
    ASSERT_NE(renderer->meshToDraw(), nullptr);
    EXPECT_EQ(renderer->meshToDraw()->vertices().size(), 20u);
}

}  // namespace
