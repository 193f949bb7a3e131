#include <gtest/gtest.h>

#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "tests/engine/render/RenderTestFixture.h"

namespace {

using namespace Engine;
using RenderTest::PictureCompare;

class MaterialRenderTest : public RenderTest::RenderFixture {
protected:
    // A 2 x 1 texture: red on the left, green on the right, drawn without filtering.
    static std::shared_ptr<Texture2D> RedGreen() {
        auto t = std::make_shared<Texture2D>(2, 1);
        t->SetPixel(0, 0, {255, 0, 0, 255});
        t->SetPixel(1, 0, {0, 255, 0, 255});
        t->SetFilterMode(FilterMode::Point);
        t->Apply();
        return t;
    }
};

// The main texture, the colour property, the texture's tiling and its wrap mode all reach the
// picture. The quad fills x 8..88 of the screen; samples are taken at 1/8, 3/8 and 5/8 across it.
TEST_F(MaterialRenderTest, TextureColourTilingAndWrapAreVisible) {
    struct Case {
        const char* name;
        Color colour;
        Vector2 tiling;
        TextureWrapMode wrap;
        Color32 samples[3];
    };
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), darkRed(128, 0, 0, 255);
    const Case cases[] = {
        {"plain", {1, 1, 1, 1}, {1, 1}, TextureWrapMode::Repeat, {red, red, green}},
        {"tinted half",
         {0.5f, 0.5f, 0.5f, 1},
         {1, 1},
         TextureWrapMode::Repeat,
         {darkRed, darkRed, {0, 128, 0, 255}}},
        {"tiled twice", {1, 1, 1, 1}, {2, 1}, TextureWrapMode::Repeat, {red, green, red}},
        {"tiled twice, clamped", {1, 1, 1, 1}, {2, 1}, TextureWrapMode::Clamp, {red, green, green}},
    };
    Camera* camera = MakeCamera();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    auto texture = RedGreen();
    auto material = MakeMaterial("Unlit/Texture");
    material->SetMainTexture(texture);
    MakeObject(Mesh::CreateQuad(1.6f, 1.6f), material);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material->SetColor(c.colour);
        material->SetMainTextureScale(c.tiling);
        texture->SetWrapMode(c.wrap);
        auto picture = Render();
        const int xs[3] = {18, 38, 58};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(PictureCompare::Near(c.samples[i], 8)(picture->GetPixel(xs[i], 48)))
                << "sample " << i << " " << PictureCompare::Save(*picture, "material_texture");
        EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 255}, 4)(picture->GetPixel(2, 2))) << "background";
    }
}

// A camera draws into a 72 x 128 render texture that is read back; a screen camera shows the same
// texture on a quad in the same frame.
TEST_F(MaterialRenderTest, RenderTextureIsReadBackAndSampled) {
    auto target = std::make_shared<RenderTexture>(72, 128);
    Camera* offscreen = MakeCamera({0, 0, -5}, {0, 0, 1, 1}, "Offscreen");
    offscreen->SetTargetTexture(target);
    offscreen->SetCullingMask(1 << 8);
    MakeObject(Mesh::CreateCube(1.0f), MakeMaterial("Unlit/Color", {1, 0, 0, 1}), {}, 8);

    Camera* screen = MakeCamera({0, 0, -5}, {0, 0, 0, 1}, "Screen");
    screen->SetDepth(-1);  // drawn after the offscreen camera all the same: targets go first
    screen->SetCullingMask(1 << 0);
    screen->SetOrthographic(true);
    screen->SetOrthographicSize(1.0f);
    auto shown = MakeMaterial("Unlit/Texture");
    shown->SetMainTexture(target);
    MakeObject(Mesh::CreateQuad(2.0f, 2.0f), shown);

    auto picture = Render();
    auto read = target->ReadPixels();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width(), 72);
    EXPECT_EQ(read->height(), 128);
    PictureCompare::Save(*read, "render_texture_72x128");
    EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 8)(read->GetPixel(36, 64)));
    EXPECT_TRUE(PictureCompare::Near({0, 0, 255, 255}, 8)(read->GetPixel(2, 2)));
    EXPECT_TRUE(PictureCompare::Near({0, 0, 255, 255}, 8)(read->GetPixel(69, 125)));
    // A 1-unit cube 5 units away under a 40 degree view: about 0.27 of the height, centred.
    Rect red = PictureCompare::BoundingBox(*read, PictureCompare::Near({255, 0, 0, 255}, 40));
    EXPECT_NEAR(red.center().x, 36, 3);
    EXPECT_NEAR(red.center().y, 64, 3);
    EXPECT_NEAR(red.height / 128.0f, 0.29f, 0.06f);
    // On screen the quad shows the texture: red in the middle, blue at the edges.
    EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 16)(picture->GetPixel(48, 48)))
        << PictureCompare::Save(*picture, "render_texture_on_screen");
    EXPECT_TRUE(PictureCompare::Near({0, 0, 255, 255}, 16)(picture->GetPixel(5, 5)));
}

// Cameras draw by depth into their viewport rectangles and only the layers in their mask.
TEST_F(MaterialRenderTest, CamerasByDepthViewportAndLayerMask) {
    struct Case {
        const char* name;
        float mainDepth, insetDepth;
        bool insetVisible;
    };
    const Case cases[] = {{"inset above", 0, 1, true}, {"inset below", 1, 0, false}};
    const int kInsetLayer = 8;
    Camera* main = MakeCamera({0, 0, -5}, {0.5f, 0.5f, 0.5f, 1}, "Main");
    main->SetCullingMask(1 << 0);
    Camera* inset = MakeCamera({0, 0, -5}, {0, 1, 0, 1}, "Inset");
    inset->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    inset->SetCullingMask(1 << kInsetLayer);
    // The inset's cube sits behind a red cube of the default layer that only the main camera sees.
    MakeObject(Mesh::CreateCube(1.2f), MakeMaterial("Unlit/Color", {0, 0, 1, 1}), {0, 0, 1}, kInsetLayer);
    MakeObject(Mesh::CreateCube(0.6f), MakeMaterial("Unlit/Color", {1, 0, 0, 1}), {0, 0, -1}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->SetDepth(c.mainDepth);
        inset->SetDepth(c.insetDepth);
        auto picture = Render();
        PictureCompare::Save(*picture, c.insetVisible ? "cameras_inset_above" : "cameras_inset_below");
        Rect insetRect(48, 48, 48, 48);
        float green = PictureCompare::Fraction(*picture, PictureCompare::Near({0, 255, 0, 255}), insetRect);
        Color32 insetCentre = picture->GetPixel(72, 72);
        if (c.insetVisible) {
            EXPECT_GT(green, 0.5f);
            EXPECT_TRUE(PictureCompare::Near({0, 0, 255, 255}, 8)(insetCentre))
                << "the inset sees its layer only";
            EXPECT_EQ(
                PictureCompare::Fraction(*picture, PictureCompare::Near({0, 255, 0, 255}), {0, 0, 48, 96}),
                0.0f)
                << "nothing outside the inset's viewport";
        } else {
            EXPECT_EQ(green, 0.0f);
        }
        // The main camera shows the red cube in the middle of the screen and never the blue one.
        EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 8)(picture->GetPixel(46, 46)));
        EXPECT_EQ(PictureCompare::Fraction(*picture, PictureCompare::Near({0, 0, 255, 255}), {0, 0, 48, 48}),
                  0.0f);
    }
}

// Camera::Render draws a disabled camera once, on demand.
TEST_F(MaterialRenderTest, DisabledCameraRendersOnDemandOnly) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* camera = MakeCamera({0, 0, -5}, {1, 1, 0, 1});
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);
    Render();
    EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 0}, 2)(target->ReadPixels()->GetPixel(16, 16)))
        << "not drawn by the frame";
    camera->Render();
    EXPECT_TRUE(PictureCompare::Near({255, 255, 0, 255}, 2)(target->ReadPixels()->GetPixel(16, 16)));
}

// A mirrored object (negative scale) still shows its front faces.
TEST_F(MaterialRenderTest, MirroredObjectKeepsItsFrontFaces) {
    MakeCamera();
    auto* quad = MakeObject(Mesh::CreateQuad(1.0f, 1.0f), MakeMaterial("Unlit/Color", {1, 0, 0, 1}));
    quad->transform().SetLocalScale({-1, 1, 1});
    auto picture = Render();
    EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 8)(picture->GetPixel(48, 48)))
        << PictureCompare::Save(*picture, "mirrored_quad");
}

// A shader that does not compile and meshes with inconsistent lists are logged once and not drawn;
// the rest of the scene still is.
TEST_F(MaterialRenderTest, BrokenShadersAndMeshesAreLoggedAndSkipped) {
    ShaderDesc broken;
    broken.name = "Test/Broken";
    broken.passes.push_back(
        {"Broken", "void main() { gl_Position = nonsense; }", "out vec4 c; void main() { c = vec4(1); }"});
    auto shortNormals = Mesh::CreateQuad(3, 3);
    shortNormals->SetNormals({{0, 0, -1}});
    auto badIndex = Mesh::CreateQuad(3, 3);
    badIndex->SetTriangles({0, 1, 99});
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        const char* logged;
    };
    const Case cases[] = {
        {"shader", Mesh::CreateQuad(3, 3), std::make_shared<Material>(Shader::Register(broken)),
         "Test/Broken"},
        {"normals", shortNormals, MakeMaterial("Unlit/Color", {1, 1, 1, 1}), "1 normals"},
        {"indices", badIndex, MakeMaterial("Unlit/Color", {1, 1, 1, 1}), "indices past"},
    };
    MakeCamera();
    MakeObject(Mesh::CreateCube(0.5f), MakeMaterial("Unlit/Color", {0, 1, 0, 1}), {0, 0, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bad = MakeObject(c.mesh, c.material, {0, 0, 1});
        errors.clear();
        auto picture = Render();
        Render();
        EXPECT_EQ(errors.size(), 1u) << "logged once";
        EXPECT_TRUE(LoggedErrorContaining(c.logged));
        EXPECT_TRUE(PictureCompare::Near({0, 255, 0, 255}, 8)(picture->GetPixel(48, 48)))
            << "the rest is drawn";
        EXPECT_TRUE(PictureCompare::Near({0, 0, 0, 255}, 8)(picture->GetPixel(20, 48)))
            << "the bad one is not";
        GameObject::Destroy(bad->gameObject());
        World::Step(0.016f);
    }
}

// One headless frame written as PNG at a size of its own, after which the fixture's screen draws
// as before.
TEST_F(MaterialRenderTest, RenderToPngWritesTheFrame) {
    MakeCamera({0, 0, -5}, {0, 0.5f, 1, 1});
    MakeObject(Mesh::CreateCube(1.0f), MakeMaterial("Unlit/Color", {1, 0, 0, 1}));
    std::string file = dir() + "/shot.png";
    ASSERT_TRUE(HeadlessRenderer::RenderToPng(40, 60, file));
    auto shot = Texture2D::LoadFromFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 40);
    EXPECT_EQ(shot->height(), 60);
    EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 8)(shot->GetPixel(20, 30)));
    EXPECT_TRUE(PictureCompare::Near({0, 128, 255, 255}, 8)(shot->GetPixel(1, 1)));
    EXPECT_FALSE(HeadlessRenderer::RenderToPng(40, 60, dir() + "/no/such/folder/shot.png"));
    // The fixture's context is current again: a camera renders through the backend directly.
    auto target = std::make_shared<RenderTexture>(16, 16);
    Camera* once = MakeCamera({0, 0, -5}, {1, 1, 0, 1}, "Once");
    once->SetEnabled(false);
    once->SetTargetTexture(target);
    once->Render();
    EXPECT_TRUE(PictureCompare::Near({255, 255, 0, 255}, 4)(target->ReadPixels()->GetPixel(1, 1)));
    auto picture = Render();
    EXPECT_EQ(picture->width(), 96);
    EXPECT_TRUE(PictureCompare::Near({255, 0, 0, 255}, 8)(picture->GetPixel(48, 48)));
}

// GPU copies are made at first use and freed once their asset is gone.
TEST_F(MaterialRenderTest, GpuCopiesAreFreedWithTheirAssets) {
    MakeCamera();
    auto* renderer = MakeObject(Mesh::CreateCube(1.0f), MakeMaterial("Unlit/Texture"));
    renderer->sharedMaterial()->SetMainTexture(std::make_shared<Texture2D>(4, 4));
    Render();
    size_t meshes = headless->backend().gpuMeshCount(), textures = headless->backend().gpuTextureCount();
    EXPECT_GE(meshes, 1u);
    GameObject::Destroy(renderer->gameObject());
    World::Step(0.016f);
    Render();
    EXPECT_EQ(headless->backend().gpuMeshCount(), meshes - 1);
    EXPECT_EQ(headless->backend().gpuTextureCount(), textures - 1);
}

}  // namespace

namespace {

// Without a current context the backend is refused with a log line instead of failing in GL.
TEST(GLRenderBackendTest, NoCurrentContextGivesNull) {
    {
        auto screen = Engine::HeadlessRenderer::Create(8, 8);
        ASSERT_TRUE(screen) << "headless GL works at all";
    }  // its context is released here
    EXPECT_FALSE(Engine::GLRenderBackend::Create());
}

}  // namespace
