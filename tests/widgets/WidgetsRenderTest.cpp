#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "tests/engine/render/PictureCompare.h"
#include "tests/widgets/DrawingTestFixture.h"
#include "widgets/UITexture.h"

namespace WidgetsTest {
namespace {

using Engine::Color32;
using Engine::Rect;
using RenderTest::PictureCompare;

constexpr Color32 kBackground{20, 24, 40, 255};

// A 360 x 640 headless screen whose root shows 640 design units: one unit per pixel, the origin at
// the centre (180, 320). A camera outside the root only clears the background.
class WidgetsRenderTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        headless = Engine::HeadlessRenderer::Create(360, 640);
        ASSERT_TRUE(headless) << "no headless GL (surfaceless EGL on Mesa)";
        root->SetManualHeight(640);
        auto* camera = Engine::GameObject::Create("Clear")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(kBackground);
    }
    void TearDown() override {
        Engine::World::Reset();
        headless.reset();
        DrawingFixture::TearDown();
    }
    std::shared_ptr<Engine::Texture2D> Render() {
        Frames(1);
        headless->RenderFrame();
        return headless->Capture();
    }
    // A screen rectangle of a widget placed at a design position with a size (centre pivot).
    static Rect ScreenBox(float x, float y, float w, float h) {
        return {180 + x - w / 2, 320 + y - h / 2, w, h};
    }

    std::unique_ptr<Engine::HeadlessRenderer> headless;
};

// Ink of a light label on the dark background, as a mask over a box.
std::vector<bool> InkMask(const Engine::Texture2D& picture, Rect box) {
    std::vector<bool> mask;
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y)
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            const Color32 c = picture.GetPixel(x, y);
            mask.push_back(c.r + c.g + c.b > 3 * 128);
        }
    return mask;
}

TEST_F(WidgetsRenderTest, ScreenWithSlicedFrameKoreanAndEnglishLabelsClippingAndAlpha) {
    // A sliced frame (red border, blue centre) stretched to 200 x 120.
    MakeSprite(rootObject, "Frame", 200, 120, {0, 200, 0})->SetType(Widgets::SpriteType::Sliced);
    // Korean and English captions, and a label of characters the font lacks (drawn as boxes).
    Widgets::UILabel* korean = MakeLabel(rootObject, "고양이 상점", 300, 50, {0, 60, 0}, 1, 40);
    Widgets::UILabel* english = MakeLabel(rootObject, "Cat Shop", 300, 50, {0, 0, 0}, 1, 40);
    english->SetEffectStyle(Widgets::LabelEffect::Outline);
    english->SetEffectColor({1, 0.5f, 0, 1});
    Widgets::UILabel* boxes =
        MakeLabel(rootObject, "\uE000\uE001\uE002 \uE003\uE004", 300, 50, {0, -60, 0}, 1, 40);
    for (Widgets::UILabel* l : {korean, english, boxes}) l->SetAlignment(Widgets::LabelAlignment::Left);
    // A white square much larger than the clipping panel that holds it: only the 100 x 80 window shows.
    Engine::GameObject* clip = Engine::GameObject::Create("Clip", rootObject);
    clip->transform().SetLocalPosition({-90, -180, 0});
    auto* clipPanel = clip->AddComponent<Widgets::UIPanel>();
    clipPanel->SetClipping(Widgets::Clipping::SoftClip);
    clipPanel->SetBaseClipRegion({0, 0, 100, 80});
    clipPanel->SetClipSoftness({0, 0});
    MakeSprite(clip, "Box", 160, 160);
    // The same square with soft edges of 12 units.
    Engine::GameObject* soft = Engine::GameObject::Create("Soft", rootObject);
    soft->transform().SetLocalPosition({80, -180, 0});
    auto* softPanel = soft->AddComponent<Widgets::UIPanel>();
    softPanel->SetClipping(Widgets::Clipping::SoftClip);
    softPanel->SetBaseClipRegion({0, 0, 100, 80});
    softPanel->SetClipSoftness({12, 12});
    MakeSprite(soft, "Box", 160, 160);
    // A white bar in a panel at half alpha.
    Engine::GameObject* faded = Engine::GameObject::Create("Faded", rootObject);
    faded->transform().SetLocalPosition({0, -270, 0});
    faded->AddComponent<Widgets::UIPanel>()->SetAlpha(0.5f);
    MakeSprite(faded, "Box", 200, 30);

    const auto picture = Render();
    ASSERT_TRUE(picture);
    PictureCompare::Save(*picture, "widgets_screen");

    // Sliced: 4 red pixels of left border, then blue; the corners keep their 10-pixel bottom border.
    const Rect frame = ScreenBox(0, 200, 200, 120);
    const auto near = [&](float x, float y, Color32 c) {
        return PictureCompare::Near(c, 40)(picture->GetPixel(static_cast<int>(x), static_cast<int>(y)));
    };
    EXPECT_TRUE(near(frame.xMin() + 2, frame.center().y, {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame.xMin() + 12, frame.center().y, {0, 0, 255, 255})) << "stretched, not sliced";
    EXPECT_TRUE(near(frame.xMax() - 3, frame.center().y, {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame.center().x, frame.yMin() + 7, {255, 0, 0, 255}));
    EXPECT_TRUE(near(frame.center().x, frame.yMin() + 14, {0, 0, 255, 255}));
    EXPECT_TRUE(near(frame.xMin() - 3, frame.center().y, kBackground));

    // Text: ink inside each label's box, none outside it.
    const Rect koreanBox = ScreenBox(0, 60, 300, 50);
    const Rect boxesBox = ScreenBox(0, -60, 300, 50);
    const auto light = PictureCompare::Not(kBackground, 60);
    EXPECT_GT(PictureCompare::Fraction(*picture, light, koreanBox), 0.08f);
    EXPECT_GT(PictureCompare::Fraction(*picture, light, ScreenBox(0, 0, 300, 50)), 0.08f);
    // Left-aligned text starts at its box: nothing left of the three label boxes.
    EXPECT_EQ(PictureCompare::Fraction(*picture, light, Rect(0, boxesBox.yMin(), koreanBox.xMin() - 2, 170)),
              0.0f);
    // Hangul glyphs, not missing-glyph boxes: the two labels' ink differs in most places.
    const std::vector<bool> hangul = InkMask(*picture, koreanBox);
    const std::vector<bool> missing = InkMask(*picture, boxesBox);
    int differing = 0, inked = 0;
    for (size_t i = 0; i < hangul.size(); ++i) {
        differing += hangul[i] != missing[i];
        inked += hangul[i] || missing[i];
    }
    ASSERT_GT(inked, 400);
    EXPECT_GT(static_cast<float>(differing) / static_cast<float>(inked), 0.5f);
    // The English label's outline: orange around white strokes.
    EXPECT_GT(PictureCompare::Fraction(*picture, PictureCompare::Near({255, 128, 0, 255}, 60),
                                       ScreenBox(-60, 0, 160, 50)),
              0.03f);

    // Clipping: white inside the 100 x 80 window, nothing of the 160 x 160 square outside it.
    const Rect window = ScreenBox(-90, -180, 100, 80);
    const auto white = PictureCompare::Near({255, 255, 255, 255}, 30);
    EXPECT_GT(PictureCompare::Fraction(*picture, white, Rect(window.x + 1, window.y + 1, 98, 78)), 0.98f);
    for (const Rect outside :
         {Rect(window.x - 30, window.y, 28, 80), Rect(window.x, window.yMax() + 2, 100, 28),
          Rect(window.x, window.y - 30, 100, 28), Rect(window.xMax() + 2, window.y, 28, 80)})
        EXPECT_EQ(PictureCompare::Fraction(*picture, PictureCompare::Not(kBackground, 12), outside), 0.0f);
    // Soft edges: fading towards the edge, full inside.
    const Rect softWindow = ScreenBox(80, -180, 100, 80);
    const auto brightness = [&](float x, float y) {
        return picture->GetPixel(static_cast<int>(x), static_cast<int>(y)).g;
    };
    const float midY = softWindow.center().y;
    EXPECT_GT(brightness(softWindow.xMin() + 30, midY), 240);
    EXPECT_LT(brightness(softWindow.xMin() + 2, midY), brightness(softWindow.xMin() + 8, midY));
    EXPECT_LT(brightness(softWindow.xMin() + 8, midY), 240);
    EXPECT_LT(brightness(softWindow.xMax() + 2, midY), kBackground.g + 6);

    // Alpha: white at half alpha over the background.
    const Engine::Color mean = PictureCompare::MeanColor(*picture, ScreenBox(0, -270, 190, 24));
    EXPECT_NEAR(mean.r, (1.0f + kBackground.r / 255.0f) * 0.5f, 0.04f);

    std::string why;
    EXPECT_TRUE(PictureCompare::MatchesReference(*picture, "widgets_screen", why)) << why;
}

TEST_F(WidgetsRenderTest, ATextureShowsARenderTextureTheRightWayUp) {
    // A camera draws a red quad over the top half of its view (blue below) into a render texture.
    auto target = std::make_shared<Engine::RenderTexture>(64, 64);
    auto* eye = Engine::GameObject::Create("Thumbnail camera");
    eye->transform().SetPosition({0, 0, -5});
    auto* thumbnail = eye->AddComponent<Engine::Camera>();
    thumbnail->SetOrthographic(true);
    thumbnail->SetOrthographicSize(1.0f);
    thumbnail->SetBackgroundColor({0, 0, 1, 1});
    thumbnail->SetTargetTexture(target);
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices({{-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});  // both faces
    mesh->RecalculateBounds();
    auto* quad = Engine::GameObject::Create("Quad");
    quad->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Color"));
    material->SetColor("_Color", {1, 0, 0, 1});
    quad->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    // The interface shows it in a 128 x 128 texture widget.
    auto* photo = Engine::GameObject::Create("Photo", rootObject)->AddComponent<Widgets::UITexture>();
    photo->SetDimensions(128, 128);
    photo->SetMainTexture(target, 64, 64);

    const auto picture = Render();
    ASSERT_TRUE(picture);
    PictureCompare::Save(*picture, "widgets_render_texture");
    const auto red = PictureCompare::Near({255, 0, 0, 255}, 40);
    const auto blue = PictureCompare::Near({0, 0, 255, 255}, 40);
    EXPECT_GT(PictureCompare::Fraction(*picture, red, ScreenBox(0, 32, 120, 56)), 0.95f) << "top half red";
    EXPECT_GT(PictureCompare::Fraction(*picture, blue, ScreenBox(0, -32, 120, 56)), 0.95f)
        << "bottom half blue";
}

}  // namespace
}  // namespace WidgetsTest
