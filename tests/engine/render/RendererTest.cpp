#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using namespace Engine;

class RendererTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderRegistration::RegisterAll();
        RenderBackend::SetCurrent(nullptr);
    }
    MeshRenderer* Object(const char* name, std::shared_ptr<Material> material, Vector3 at = {},
                         int layer = 0) {
        auto* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        o->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<Material> Mat(const char* shader) {
        return std::make_shared<Material>(Shader::Find(shader));
    }
};

// Templates set a renderer's material by path and a light's colour; the mesh renderer draws its
// filter's mesh.
TEST_F(RendererTest, TemplateFieldsReachTheComponents) {
    WriteResource("Materials/Red.mat.json",
                  R"({"shader": "Unlit/Color", "properties": {"_Color": [1, 0, 0, 1]}})");
    WriteResource("Prefabs/Lamp.prefab.json", R"({"name": "Lamp", "components": [
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "fields": {"material": "Materials/Red", "sortingOrder": 3}},
        {"type": "Light", "fields": {"color": [0.5, 0.25, 1], "intensity": 2}}]})");
    auto* lamp = Instantiate("Prefabs/Lamp");
    ASSERT_TRUE(lamp);
    auto* renderer = lamp->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(renderer->sortingOrder(), 3);
    auto* light = lamp->GetComponent<Light>();
    EXPECT_EQ(light->color(), Color(0.5f, 0.25f, 1, 1));
    EXPECT_FLOAT_EQ(light->intensity(), 2.0f);
    EXPECT_EQ(Light::main(), light);
    EXPECT_FALSE(renderer->meshToDraw()) << "the filter holds no mesh yet";
    lamp->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
    EXPECT_TRUE(renderer->meshToDraw());
}

// material() gives the renderer its own copy once; the shared one stays untouched, and an
// instantiated copy of the object gets a copy of its own.
TEST_F(RendererTest, MaterialInstancesArePerRenderer) {
    auto shared = Mat("Unlit/Color");
    auto* a = Object("A", shared);
    auto* b = Object("B", shared);
    a->material()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(a->material(), a->material());
    EXPECT_NE(a->material(), shared);
    EXPECT_EQ(shared->color(), Color(1, 1, 1, 1));
    EXPECT_EQ(b->sharedMaterial(), shared);
    auto* copy = Instantiate(a->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_NE(copy->sharedMaterial(), a->material());
    EXPECT_EQ(copy->sharedMaterial()->color(), Color(0, 1, 0, 1));
}

// A camera draws the renderers of its layers that it can see: opaque front to back by their far
// corners (a floor whose middle is nearer than what stands on it comes after), transparent back to
// front after them.
TEST_F(RendererTest, RenderListCullsByLayerAndSortsQueues) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    cam->SetCullingMask((1 << 0) | (1 << 3));
    Object("FarOpaque", Mat("Standard"), {0, 0, 5});
    Object("NearOpaque", Mat("Standard"), {0, 0, 0});
    Object("NearGlass", Mat("Unlit/Transparent"), {0, 0, 1});
    Object("FarGlass", Mat("Unlit/Transparent"), {0, 0, 8}, 3);
    Object("Hidden", Mat("Standard"), {0, 0, 0}, 4);
    Object("Behind", Mat("Standard"), {0, 0, -15});
    Object("FarAside", Mat("Standard"), {40, 0, 0});
    Object("Floor", Mat("Standard"), {0, -1, -5})->transform().SetLocalScale({40, 0.1f, 40});
    std::vector<DrawItem> items;
    RenderList::Build(*cam, items);
    std::vector<std::string> order;
    for (const auto& item : items) order.push_back(item.renderer->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"NearOpaque", "FarOpaque", "Floor", "FarGlass", "NearGlass"}));
}

// Skinned palettes are bone world matrix times bindpose, in bindpose order.
TEST_F(RendererTest, SkinnedPaletteFollowsBones) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}});
    mesh->SetBindposes({Matrix4x4::Translate({0, -1, 0}), Matrix4x4::identity()});
    auto* root = GameObject::Create("Root");
    auto* bone = GameObject::Create("Bone", root);
    bone->transform().SetLocalPosition({0, 1, 0});
    auto* r = root->AddComponent<SkinnedMeshRenderer>();
    r->SetSharedMesh(mesh);
    r->SetBones({Ref<GameObject>(bone), Ref<GameObject>(root)});
    bone->transform().SetLocalPosition({2, 1, 0});
    const auto* palette = r->bonePalette();
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->size(), 2u);
    // A vertex at the bone's bind place (0, 1, 0) lands where the bone now is.
    EXPECT_EQ((*palette)[0].MultiplyPoint3x4({0, 1, 0}), Vector3(2, 1, 0));
    EXPECT_EQ((*palette)[1], Matrix4x4::identity());
}

// The null backend draws nothing but runs the same frame: each camera's renderers are told, the
// overlay sources are asked in order, and what would be drawn is counted.
TEST_F(RendererTest, NullBackendRunsTheFrame) {
    struct Probe : MeshRenderer {
        int told = 0;
        void OnWillRenderObject(const Camera&) override { ++told; }
    };
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
    probe->SetSharedMaterial(Mat("Engine/Toon"));
    std::vector<std::string> asked;
    Overlay::AddSource(
        "late",
        [&](std::vector<OverlayBatch>& out) {
            asked.push_back("late");
            out.emplace_back().indices16 = {0, 1, 2};
        },
        10);
    Overlay::AddSource(
        "early",
        [&](std::vector<OverlayBatch>& out) {
            asked.push_back("early");
            out.emplace_back();  // empty: not counted
        },
        -1);
    RenderBackend::Current()->RenderFrame();
    Overlay::RemoveSource("late");
    Overlay::RemoveSource("early");
    EXPECT_EQ(probe->told, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"early", "late"}));
    RenderStats s = RenderBackend::Current()->stats();
    EXPECT_EQ(s.cameras, 1u);
    EXPECT_EQ(s.overlayBatches, 1u);
    EXPECT_EQ(s.drawCalls, 3u) << "two toon passes and one batch";
    EXPECT_EQ(s.triangles, 12u * 2 + 1);
}

}  // namespace
