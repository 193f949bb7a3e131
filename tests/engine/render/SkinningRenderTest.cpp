#include <gtest/gtest.h>

#include <string>

#include "engine/render/Overlay.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderDesc.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

class SkinningRenderTest : public RenderTest::RenderFixture {
protected:
    // An orthographic camera whose 96 pixels show 4.8 units: 20 pixels per unit.
    Camera* StripCamera(const char* name = "Camera") {
        Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0, 1}, name);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(2.4f);
        return camera;
    }

    // A vertical strip 0.4 wide from y = -2 to 2, cut into `segments` rows; row i's vertices follow
    // bone i alone. Bones are objects at the bottom of their rows, bindposes their inverses.
    SkinnedMeshRenderer* Strip(int segments, std::vector<GameObject*>& bones) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName("Strip");
        std::vector<Vector3> vertices;
        std::vector<BoneWeight> weights;
        std::vector<uint32_t> triangles;
        std::vector<Matrix4x4> bindposes;
        auto* root = GameObject::Create("Strip");
        float rowHeight = 4.0f / segments;
        for (int i = 0; i < segments; ++i) {
            float y0 = -2.0f + i * rowHeight, y1 = y0 + rowHeight;
            uint32_t base = static_cast<uint32_t>(vertices.size());
            vertices.insert(vertices.end(), {{-0.2f, y0, 0}, {0.2f, y0, 0}, {0.2f, y1, 0}, {-0.2f, y1, 0}});
            BoneWeight w;
            w.boneIndex = {static_cast<uint16_t>(i), 0, 0, 0};
            weights.insert(weights.end(), 4, w);
            triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            auto* bone = GameObject::Create("Bone" + std::to_string(i), root);
            bone->transform().SetLocalPosition({0, y0, 0});
            bones.push_back(bone);
            bindposes.push_back(Matrix4x4::Translate({0, -y0, 0}));
        }
        mesh->SetVertices(vertices);
        mesh->SetNormals(std::vector<Vector3>(vertices.size(), Vector3(0, 0, -1)));
        mesh->SetBoneWeights(weights);
        mesh->SetBindposes(bindposes);
        mesh->SetTriangles(triangles);
        mesh->RecalculateBounds();
        auto* renderer = root->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        std::vector<Ref<GameObject>> refs(bones.begin(), bones.end());
        renderer->SetBones(refs);
        renderer->SetRootBone(bones[0]);
        renderer->SetSharedMaterial(MakeMaterial("Unlit/Color", {1, 1, 1, 1}));
        return renderer;
    }
};

// Moving bones moves the rows bound to them, and only those, with more than 64 bones in play.
TEST_F(SkinningRenderTest, SilhouetteFollowsTheBones) {
    StripCamera();
    std::vector<GameObject*> bones;
    Strip(100, bones);
    auto isStrip = PictureCompare::Not({0, 0, 0, 255}, 30);

    auto rest = Render();
    Rect still = PictureCompare::BoundingBox(*rest, isStrip);
    EXPECT_NEAR(still.center().x, 48, 1.5f);
    EXPECT_NEAR(still.width, 8, 2);
    EXPECT_NEAR(still.height, 80, 2);

    // The top ten rows (bones 90..99, past the 64th) shift 1.5 units right; the bottom ten drop 0.25.
    auto move = [&](int from, int to, Vector3 by) {
        for (int i = from; i < to; ++i)
            bones[i]->transform().SetLocalPosition(bones[i]->transform().localPosition() + by);
    };
    move(90, 100, {1.5f, 0, 0});
    move(0, 10, {0, -0.25f, 0});
    auto posed = Render();
    PictureCompare::Save(*posed, "skinned_strip_posed");
    // The moved top: right of the strip, between y = 1.6 and 2 (pixels 80..88).
    Rect top = PictureCompare::BoundingBox(*posed, [&](Color32 c) { return isStrip(c); });
    EXPECT_NEAR(top.xMax(), 48 + 30 + 4, 2);
    EXPECT_GT(PictureCompare::Fraction(*posed, isStrip, {74, 81, 8, 6}), 0.8f);
    EXPECT_EQ(PictureCompare::Fraction(*posed, isStrip, {44, 81, 8, 6}), 0.0f)
        << "the top left its old place";
    // The bottom rows moved down 5 pixels, the middle stayed.
    EXPECT_NEAR(top.yMin(), still.yMin() - 5, 1.5f);
    EXPECT_GT(PictureCompare::Fraction(*posed, isStrip, {45, 40, 6, 16}), 0.9f);
}

// An opaque overlay panel over where the strip was bound does not hide rows its bones moved out
// from under it: what is skipped as covered follows the bones, not the bind pose.
TEST_F(SkinningRenderTest, RowsMovedOutFromUnderAnOpaquePanelStillShow) {
    StripCamera();
    std::vector<GameObject*> bones;
    Strip(20, bones);
    for (int i = 16; i < 20; ++i)
        bones[i]->transform().SetLocalPosition(bones[i]->transform().localPosition() + Vector3(1.5f, 0, 0));
    Overlay::AddSource("panel", [](std::vector<OverlayBatch>& out) {
        OverlayBatch panel;
        const Color32 red(255, 0, 0, 255);
        panel.vertices = {
            {{30, 0}, {0, 0}, red}, {{66, 0}, {1, 0}, red}, {{66, 96}, {1, 1}, red}, {{30, 96}, {0, 1}, red}};
        panel.indices16 = {0, 1, 2, 0, 2, 3};
        panel.opaqueRects = {Rect(30, 0, 36, 96)};
        out.push_back(panel);
    });
    auto picture = Render();
    Overlay::RemoveSource("panel");
    const auto white = PictureCompare::Near({255, 255, 255, 255}, 30);
    EXPECT_GT(PictureCompare::Fraction(*picture, white, {74, 81, 8, 6}), 0.8f)
        << PictureCompare::Save(*picture, "skinned_strip_beside_panel");
    EXPECT_EQ(PictureCompare::Fraction(*picture, white, {30, 0, 36, 96}), 0.0f) << "the panel is on top";
}

// The rows of a destroyed bone keep their bind pose instead of collapsing.
TEST_F(SkinningRenderTest, DestroyedBoneFallsBackToTheRenderer) {
    StripCamera();
    std::vector<GameObject*> bones;
    Strip(4, bones);
    GameObject::Destroy(bones[3]);
    World::Step(0.016f);
    auto picture = Render();
    Rect box = PictureCompare::BoundingBox(*picture, PictureCompare::Not({0, 0, 0, 255}, 30));
    EXPECT_NEAR(box.height, 80, 3) << PictureCompare::Save(*picture, "skinned_missing_bone");
}

// Two passes, red and green, each drawing the mesh 0.75 units to its own side, so that a picture
// shows where each pass put the vertices.
std::shared_ptr<Material> TwoPlacesMaterial() {
    ShaderDesc d;
    d.name = "Test/TwoPlaces";
    for (int i = 0; i < 2; ++i) {
        ShaderPass pass;
        pass.vertexSource = std::string("void main() { vec3 w = EngineWorldPosition(); w.x += ") +
                            (i ? "0.75" : "-0.75") + "; gl_Position = uViewProjection * vec4(w, 1.0); }";
        pass.fragmentSource = std::string("out vec4 fragColor; void main() { fragColor = ") +
                              (i ? "vec4(0.0, 1.0, 0.0, 1.0)" : "vec4(1.0, 0.0, 0.0, 1.0)") + "; }";
        pass.cull = CullMode::Off;
        d.passes.push_back(pass);
    }
    Shader::Register(d);
    return std::make_shared<Material>(Shader::Find("Test/TwoPlaces"));
}

// Bones that move between renders (the screen, then a thumbnail drawn on demand before the next
// frame, then the screen again) show their new pose in every pass of each render.
TEST_F(SkinningRenderTest, EveryPassShowsThePoseOfItsOwnRender) {
    StripCamera();
    Camera* thumbnail = StripCamera("Thumbnail");
    auto target = std::make_shared<RenderTexture>(96, 96);
    thumbnail->SetTargetTexture(target);
    thumbnail->SetEnabled(false);
    std::vector<GameObject*> bones;
    Strip(4, bones)->SetSharedMaterial(TwoPlacesMaterial());
    auto moveBones = [&] {
        for (GameObject* bone : bones)
            bone->transform().SetLocalPosition(bone->transform().localPosition() + Vector3(0.5f, 0, 0));
    };

    auto first = Render();
    moveBones();
    thumbnail->Render();
    auto drawnOnDemand = target->ReadPixels();
    moveBones();
    auto second = Render();
    ASSERT_TRUE(drawnOnDemand);
    const auto red = PictureCompare::Near({255, 0, 0, 255}, 30);
    const auto green = PictureCompare::Near({0, 255, 0, 255}, 30);
    struct Expect {
        const Texture2D& picture;
        const std::function<bool(Color32)>& colour;
        float centre;
        const char* what;
    };
    // The strip is 8 pixels wide at x = 48 in its bind pose; the passes move it 15 pixels to either
    // side, each move of the bones 10 pixels to the right.
    for (const Expect& e : {Expect{*first, red, 33, "first frame, first pass"},
                            Expect{*first, green, 63, "first frame, second pass"},
                            Expect{*drawnOnDemand, red, 43, "thumbnail, first pass"},
                            Expect{*drawnOnDemand, green, 73, "thumbnail, second pass"},
                            Expect{*second, red, 53, "second frame, first pass"},
                            Expect{*second, green, 83, "second frame, second pass"}}) {
        const Rect box = PictureCompare::BoundingBox(e.picture, e.colour);
        EXPECT_NEAR(box.center().x, e.centre, 1.5f)
            << e.what << PictureCompare::Save(e.picture, "skinned_two_passes");
        EXPECT_NEAR(box.width, 8, 2) << e.what;
    }
}

// Each skinned renderer gets its own vertices even when they share a mesh, skinned once per pose
// however many cameras draw them; a frame whose bones did not move skins nothing.
TEST_F(SkinningRenderTest, EachRendererIsSkinnedOncePerPose) {
    for (int i = 0; i < 2; ++i) {
        Camera* camera = StripCamera(i ? "Second" : "First");
        camera->SetDepth(static_cast<float>(i));
        if (i) camera->SetClearFlags(CameraClearFlags::Depth);
    }
    std::vector<GameObject*> leftBones, rightBones;
    SkinnedMeshRenderer* left = Strip(4, leftBones);
    SkinnedMeshRenderer* right = Strip(4, rightBones);
    right->SetSharedMesh(left->sharedMesh());
    left->SetSharedMaterial(MakeMaterial("Unlit/Color", {1, 0, 0, 1}));
    right->SetSharedMaterial(MakeMaterial("Unlit/Color", {0, 0, 1, 1}));
    for (GameObject* bone : rightBones)
        bone->transform().SetLocalPosition(bone->transform().localPosition() + Vector3(1.0f, 0, 0));

    auto picture = Render();
    EXPECT_EQ(headless->backend().stats().drawCalls, 4u) << "two renderers in two cameras";
    EXPECT_EQ(headless->backend().stats().skinnedMeshes, 2u);
    const Rect redBox = PictureCompare::BoundingBox(*picture, PictureCompare::Near({255, 0, 0, 255}, 30));
    const Rect blueBox = PictureCompare::BoundingBox(*picture, PictureCompare::Near({0, 0, 255, 255}, 30));
    EXPECT_NEAR(redBox.center().x, 48, 1.5f) << PictureCompare::Save(*picture, "skinned_shared_mesh");
    EXPECT_NEAR(blueBox.center().x, 68, 1.5f);

    Render();
    EXPECT_EQ(headless->backend().stats().skinnedMeshes, 0u) << "nothing moved";
    leftBones[0]->transform().SetLocalPosition(leftBones[0]->transform().localPosition() +
                                               Vector3(0, 0.1f, 0));
    Render();
    EXPECT_EQ(headless->backend().stats().skinnedMeshes, 1u) << "one renderer's bone moved";
}

}  // namespace

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

class SkinningBlendTest : public RenderTest::RenderFixture {
protected:
    void DrawAndCompare() {
        MakeCamera({0, 0, -6});
        auto mesh = Mesh::CreateSphere(1.0f, 32, 16);
        std::vector<BoneWeight> weights(mesh->vertices().size());
        for (size_t i = 0; i < weights.size(); ++i) {
            Vector3 v = mesh->vertices()[i];
            // Weights from the vertex's place, so neighbours blend smoothly: every vertex uses all four.
            float w[4] = {1.2f + v.x, 1.2f - v.x, 1.2f + v.y, 1.2f - v.y};
            float sum = w[0] + w[1] + w[2] + w[3];
            weights[i].boneIndex = {0, 1, 2, 3};
            weights[i].weight = {w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum};
        }
        mesh->SetBoneWeights(weights);
        mesh->SetBindposes(std::vector<Matrix4x4>(4, Matrix4x4::identity()));
        auto* root = GameObject::Create("Root");
        std::vector<Ref<GameObject>> bones;
        const Vector3 offsets[4] = {{0.8f, 0, 0}, {-0.3f, 0.2f, 0}, {0, 0.9f, 0.2f}, {0, -0.2f, 0}};
        for (int b = 0; b < 4; ++b) {
            auto* bone = GameObject::Create("Bone" + std::to_string(b), root);
            bone->transform().SetLocalPosition(offsets[b]);
            bone->transform().SetLocalRotation(Quaternion::Euler(0, 0, 25.0f * static_cast<float>(b)));
            bone->transform().SetLocalScale(Vector3::one() * (1.0f + 0.15f * static_cast<float>(b)));
            bones.push_back(bone);
        }
        auto* skinned = root->AddComponent<SkinnedMeshRenderer>();
        skinned->SetSharedMesh(mesh);
        skinned->SetBones(bones);
        skinned->SetSharedMaterial(MakeMaterial("Unlit/Color", {1, 1, 1, 1}));
        auto isShape = PictureCompare::Not({0, 0, 0, 255}, 30);
        auto gpu = Render();

        std::vector<Matrix4x4> palette;
        skinned->ComputeBonePalette(palette);
        std::vector<Vector3> moved;
        for (size_t i = 0; i < mesh->vertices().size(); ++i) {
            Vector3 p;
            for (int k = 0; k < 4; ++k)
                p = p + palette[weights[i].boneIndex[k]].MultiplyPoint3x4(mesh->vertices()[i]) *
                            weights[i].weight[k];
            moved.push_back(p);
        }
        auto cpuMesh = Mesh::CreateSphere(1.0f, 32, 16);
        cpuMesh->SetVertices(moved);
        skinned->SetEnabled(false);
        MakeObject(cpuMesh, MakeMaterial("Unlit/Color", {1, 1, 1, 1}));
        auto cpu = Render();

        Rect a = PictureCompare::BoundingBox(*gpu, isShape), b = PictureCompare::BoundingBox(*cpu, isShape);
        PictureCompare::Save(*gpu, "skinned_four_weights");
        EXPECT_GT(a.width, 30);
        EXPECT_NEAR(a.x, b.x, 1);
        EXPECT_NEAR(a.y, b.y, 1);
        EXPECT_NEAR(a.width, b.width, 1);
        EXPECT_NEAR(a.height, b.height, 1);
        int differing = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                differing += isShape(gpu->GetPixel(x, y)) != isShape(cpu->GetPixel(x, y));
        EXPECT_LT(differing, 20) << "pixels inside one picture and outside the other";
    }
};

// Four weights per vertex blend four bones: the GPU draws the same shape as the mesh skinned on
// the CPU with the renderer's own palette and drawn rigidly.
TEST_F(SkinningBlendTest, FourWeightsMatchSkinningOnTheCpu) {
    DrawAndCompare();
}

// The bone palette and the four weights the same way on an OpenGL ES 3.0 context.
class SkinningBlendGlesTest : public SkinningBlendTest {
protected:
    void SetUp() override { SetUpScreen(96, 96, true); }
};

TEST_F(SkinningBlendGlesTest, FourWeightsMatchSkinningOnTheCpu) {
    DrawAndCompare();
}

}  // namespace
