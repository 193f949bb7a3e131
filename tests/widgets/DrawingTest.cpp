#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "tests/widgets/DrawingTestFixture.h"
#include "widgets/FixedAdvanceTextMetrics.h"
#include "widgets/UITextMetrics.h"
#include "widgets/UITexture.h"

namespace WidgetsTest {
namespace {

using Engine::OverlayBatch;
using Engine::Rect;

Rect VertexBounds(const OverlayBatch& batch) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : batch.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

const Engine::OverlayVertex* FindVertex(const OverlayBatch& batch, float x, float y) {
    for (const auto& v : batch.vertices)
        if (std::fabs(v.position.x - x) < 0.01f && std::fabs(v.position.y - y) < 0.01f) return &v;
    return nullptr;
}

using SpriteDrawingTest = DrawingFixture;

TEST_F(SpriteDrawingTest, SlicedSpriteLandsOnItsScreenPixelsInsideItsPanelsClipAndAlpha) {
    Engine::GameObject* panelObject = Engine::GameObject::Create("Panel", rootObject);
    auto* panel = panelObject->AddComponent<Widgets::UIPanel>();
    panel->SetAlpha(0.5f);
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 100});
    panel->SetClipSoftness({4, 6});
    Widgets::UISprite* frame = MakeSprite(panelObject, "Frame", 100, 60, {10, 20, 0});
    frame->SetType(Widgets::SpriteType::Sliced);
    Frames(1);

    const std::vector<OverlayBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    const OverlayBatch& b = batches[0];
    ASSERT_TRUE(b.texture);
    EXPECT_EQ(b.texture->width(), 64);
    EXPECT_FALSE(b.alphaOnly);
    EXPECT_EQ(b.vertices.size(), 36u);
    // The 720 x 1280 screen shows the 1280-unit design height: one unit per pixel, centre at 360, 640.
    EXPECT_EQ(VertexBounds(b), Rect(320, 630, 100, 60));
    EXPECT_TRUE(b.clipped);
    EXPECT_EQ(b.clipRect, Rect(260, 590, 200, 100));
    EXPECT_FLOAT_EQ(b.clipSoftness.x, 4.0f);
    EXPECT_FLOAT_EQ(b.clipSoftness.y, 6.0f);
    for (const auto& v : b.vertices) EXPECT_EQ(v.color.a, 128) << "half the alpha through the panel";

    // The top left corner shows the sprite's top left texel; the inner corner sits a border in.
    const auto* corner = FindVertex(b, 320, 690);
    ASSERT_TRUE(corner);
    EXPECT_FLOAT_EQ(corner->uv.x, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(corner->uv.y, 1.0f);
    const auto* inner = FindVertex(b, 324, 682);
    ASSERT_TRUE(inner);
    EXPECT_FLOAT_EQ(inner->uv.x, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(inner->uv.y, 1.0f - 8.0f / 64.0f);

    // Scaling the root's design height halves everything on screen.
    root->SetManualHeight(2560);
    Frames(1);
    EXPECT_EQ(VertexBounds(Batches()[0]), Rect(340, 635, 50, 30));

    // An interface camera under the root drawing into the right half of the screen takes the
    // widgets there, as it takes pointer events.
    root->SetManualHeight(1280);
    auto* camera = Engine::GameObject::Create("Camera", rootObject)->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    camera->SetRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));
    Frames(1);
    const std::vector<OverlayBatch> throughCamera = Batches();
    ASSERT_EQ(throughCamera.size(), 1u);
    const Rect box = VertexBounds(throughCamera[0]);
    EXPECT_NEAR(box.x, 500.0f, 0.01f);
    EXPECT_NEAR(box.y, 630.0f, 0.01f);
    EXPECT_NEAR(box.width, 100.0f, 0.01f);
    EXPECT_NEAR(box.height, 60.0f, 0.01f);
    EXPECT_NEAR(throughCamera[0].clipRect.x, 440.0f, 0.02f);
}

// A sprite drawn upright at full alpha tells the backend where its pixels are surely opaque: inside
// its opaque texels, a texel plus a pixel in from where they end, and inside its panel's clip.
TEST_F(SpriteDrawingTest, OpaqueRectanglesLieInsideTheOpaqueTexels) {
    // "Panel": 32 x 32, borders of 8, a clear fringe of 2 texels round an opaque inside. "Glass":
    // 8 x 8 at half alpha.
    Engine::Texture2D picture(64, 64);
    const auto put = [&](int x, int y, Engine::Color32 c) { picture.SetPixel(x, 63 - y, c); };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) put(x, y, {0, 0, 0, 0});
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) put(x, y, {200, 180, 150, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 40; x < 48; ++x) put(x, y, {255, 255, 255, 128});
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    WriteResource("Atlases/Fringe.png", std::string(png.begin(), png.end()));
    WriteResource("Atlases/Fringe.atlas.json", R"({"texture": "Atlases/Fringe", "sprites": [
        {"name": "Panel", "x": 0, "y": 0, "width": 32, "height": 32,
         "borderLeft": 8, "borderRight": 8, "borderTop": 8, "borderBottom": 8},
        {"name": "Glass", "x": 40, "y": 0, "width": 8, "height": 8}]})");
    const auto make = [&](Engine::GameObject* parent, const char* name, int width, int height,
                          Engine::Vector3 at) {
        Widgets::UISprite* sprite = MakeSprite(parent, name, width, height, at);
        sprite->SetAtlas("Atlases/Fringe");
        sprite->SetType(Widgets::SpriteType::Sliced);
        return sprite;
    };
    const auto opaqueOf = [&]() {
        Frames(1);
        std::vector<Rect> rects;
        for (const OverlayBatch& b : Batches())
            rects.insert(rects.end(), b.opaqueRects.begin(), b.opaqueRects.end());
        return rects;
    };

    // Screen bounds 270..470 x 610..710; the opaque texels 272..468 x 612..708.
    Widgets::UISprite* panel = make(rootObject, "Panel", 200, 100, {10, 20, 0});
    std::vector<Rect> rects = opaqueOf();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_GE(rects[0].xMin(), 272.0f);
    EXPECT_LE(rects[0].xMin(), 276.0f);
    EXPECT_LE(rects[0].xMax(), 468.0f);
    EXPECT_GE(rects[0].xMax(), 464.0f);
    EXPECT_GE(rects[0].yMin(), 612.0f);
    EXPECT_LE(rects[0].yMin(), 616.0f);
    EXPECT_LE(rects[0].yMax(), 708.0f);
    EXPECT_GE(rects[0].yMax(), 704.0f);
    EXPECT_EQ(rects[0].xMin(), std::floor(rects[0].xMin())) << "whole pixels";

    panel->SetAlpha(0.99f);
    EXPECT_TRUE(opaqueOf().empty()) << "not at full alpha";
    panel->SetAlpha(1.0f);

    // Inside a clipping panel: within the clip, kept clear of its soft edge.
    Engine::GameObject* clipObject = Engine::GameObject::Create("Clip", rootObject);
    auto* clip = clipObject->AddComponent<Widgets::UIPanel>();
    clip->SetClipping(Widgets::Clipping::SoftClip);
    clip->SetBaseClipRegion({0, 0, 100, 100});  // 310..410 x 590..690
    clip->SetClipSoftness({4, 4});
    panel->gameObject()->transform().SetParent(&clipObject->transform(), false);
    rects = opaqueOf();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_GE(rects[0].xMin(), 314.0f);
    EXPECT_LE(rects[0].xMax(), 406.0f);
    EXPECT_LE(rects[0].yMax(), 686.0f);
    Engine::GameObject::Destroy(clipObject);
    Frames(1);

    make(rootObject, "Glass", 50, 50, {0, -200, 0})->SetType(Widgets::SpriteType::Simple);
    EXPECT_TRUE(opaqueOf().empty()) << "half-alpha texels";
}

TEST_F(SpriteDrawingTest, NestedClippingPanelsClipToWhatBothShow) {
    Engine::GameObject* outer = Engine::GameObject::Create("Outer", rootObject);
    auto* outerPanel = outer->AddComponent<Widgets::UIPanel>();
    outerPanel->SetClipping(Widgets::Clipping::SoftClip);
    outerPanel->SetBaseClipRegion({0, 0, 200, 200});
    Engine::GameObject* inner = Engine::GameObject::Create("Inner", outer);
    inner->transform().SetLocalPosition({100, 0, 0});
    inner->transform().SetLocalScale({2, 2, 1});
    auto* innerPanel = inner->AddComponent<Widgets::UIPanel>();
    innerPanel->SetClipping(Widgets::Clipping::SoftClip);
    innerPanel->SetBaseClipRegion({0, 0, 100, 50});
    innerPanel->SetClipSoftness({3, 5});
    MakeSprite(inner, "Box", 20, 20);
    Frames(1);
    const std::vector<OverlayBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The inner region (200 x 100 pixels at twice the scale, centred at x 100) cut at the outer's right edge.
    EXPECT_EQ(batches[0].clipRect, Rect(360, 590, 100, 100));
    // Its soft edge counts in its own (doubled) units.
    EXPECT_FLOAT_EQ(batches[0].clipSoftness.x, 6.0f);
    EXPECT_FLOAT_EQ(batches[0].clipSoftness.y, 10.0f);
}

TEST_F(SpriteDrawingTest, TexturesAndFilledSpritesDrawTheirPart) {
    auto picture = std::make_shared<Engine::Texture2D>(16, 16);
    Engine::GameObject* object = Engine::GameObject::Create("Photo", rootObject);
    auto* photo = object->AddComponent<Widgets::UITexture>();
    photo->SetDimensions(80, 40);
    photo->SetMainTexture(picture, 16, 16);
    photo->SetUVRect(Rect(0.5f, 0.25f, 0.5f, 0.5f));
    Widgets::UISprite* bar = MakeSprite(rootObject, "Box", 200, 20, {0, -100, 0}, 1);
    bar->SetType(Widgets::SpriteType::Filled);
    bar->SetFillAmount(0.3f);
    Frames(1);

    const std::vector<OverlayBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, picture);
    EXPECT_EQ(VertexBounds(batches[0]), Rect(320, 620, 80, 40));
    const auto* topRight = FindVertex(batches[0], 400, 660);
    ASSERT_TRUE(topRight);
    EXPECT_FLOAT_EQ(topRight->uv.x, 1.0f);
    EXPECT_FLOAT_EQ(topRight->uv.y, 0.75f);
    // Three tenths of the bar from its left end.
    EXPECT_EQ(VertexBounds(batches[1]), Rect(260, 530, 60, 20));
}

TEST_F(SpriteDrawingTest, BadAtlasesAndMissingSpritesAreLoggedAndDrawNothing) {
    WriteResource("Atlases/Broken.atlas.json", "{\"texture\": \"Atlases/Test\", \"sprites\": [{\"x\": 1}");
    WriteResource("Atlases/NoName.atlas.json", R"({"texture": "Atlases/Test", "sprites": [{"x": 1}]})");
    WriteResource("Atlases/BadPicture.atlas.json",
                  R"({"texture": "Atlases/BadPicture", "sprites": [{"name": "Box"}]})");
    WriteResource("Atlases/BadPicture.png", "\x89PNG\r\n\x1a\n not really");
    for (const char* atlas : {"Atlases/Broken", "Atlases/NoName", "Atlases/Absent", "Atlases/BadPicture"}) {
        MakeSprite(rootObject, "Box", 10, 10)->SetAtlas(atlas);
    }
    MakeSprite(rootObject, "Nothing", 10, 10);
    Frames(2);
    EXPECT_TRUE(Batches().empty());
    Batches();
    const auto mentions = [&](const std::string& what) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_GE(mentions("Atlases/Broken"), 1);
    EXPECT_GE(mentions("Atlases/NoName"), 1);
    EXPECT_GE(mentions("Atlases/Absent"), 1);
    EXPECT_GE(mentions("Atlases/BadPicture"), 1);
    EXPECT_EQ(mentions("\"Nothing\""), 1) << "a missing sprite is reported once, not every frame";
}

TEST_F(SpriteDrawingTest, ThreeHundredWidgetsInAFewBatches) {
    // A scroll list of 100 cards: a frame, an icon and a caption each.
    Engine::GameObject* panelObject = Engine::GameObject::Create("List", rootObject);
    auto* panel = panelObject->AddComponent<Widgets::UIPanel>();
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 700, 1200});
    for (int i = 0; i < 100; ++i) {
        const Engine::Vector3 at(static_cast<float>(i % 4) * 170 - 255, 560 - static_cast<float>(i / 4) * 46,
                                 0);
        Engine::GameObject* card = Engine::GameObject::Create("Card", panelObject);
        card->transform().SetLocalPosition(at);
        MakeSprite(card, "Frame", 160, 44)->SetType(Widgets::SpriteType::Sliced);
        MakeSprite(card, "Box", 30, 30, {-55, 0, 0}, 1);
        MakeLabel(card, "고양이 " + std::to_string(i), 100, 30, {20, 0, 0}, 2, 20);
    }
    Frames(1);
    const std::vector<OverlayBatch> batches = Batches();
    for (auto& b : batches)
        printf("batch tex %p alpha %d verts %zu clip %d %g %g %g %g\n", (void*)b.texture.get(), b.alphaOnly,
               b.vertices.size(), b.clipped, b.clipRect.x, b.clipRect.y, b.clipRect.width, b.clipRect.height);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(Widgets::UIRenderer::installed()->lastBatchCount(), batches.size());
    // Every card lies inside the list's clip, clear of its soft edge: nothing needs clipping.
    EXPECT_FALSE(batches[0].clipped);
    EXPECT_FALSE(batches[1].clipped);
}

using LabelDrawingTest = DrawingFixture;

TEST_F(LabelDrawingTest, GlyphsFollowTheLabelsOwnMeasuresAndAlignment) {
    // Laid out before the font measures came, the label lays itself out again with them.
    Widgets::UIRenderer::Uninstall();
    Widgets::UILabel* free = MakeLabel(rootObject, "AVATAR 안녕", 10, 10, {0, 200, 0});
    free->SetOverflowMethod(Widgets::LabelOverflow::ResizeFreely);
    const float fixedWidth = free->printedSize().x;
    Widgets::UIRenderer::Install(text);
    const float fontWidth = free->printedSize().x;
    EXPECT_NE(fontWidth, fixedWidth);
    EXPECT_EQ(free->width(), static_cast<int>(std::ceil(fontWidth)));
    // Kerning is part of the measure: "AV" is narrower than A and V apart.
    const float pair = free->MeasureLine("AV", 28);
    EXPECT_LT(pair, free->MeasureLine("A", 28) + free->MeasureLine("V", 28));

    Frames(1);
    std::vector<OverlayBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    const OverlayBatch& glyphs = batches[0];
    EXPECT_TRUE(glyphs.alphaOnly);
    ASSERT_TRUE(glyphs.texture);
    EXPECT_EQ(std::static_pointer_cast<Engine::Texture2D>(glyphs.texture)->format(),
              Engine::TextureFormat::R8);
    EXPECT_EQ(glyphs.vertices.size(), 8u * 4u) << "eight visible characters, the space draws nothing";
    // The ink stays within the printed box (left bearing and overhang of a pixel or two at most).
    const Rect ink = VertexBounds(glyphs);
    const float left = 360.0f - fontWidth * 0.5f;
    EXPECT_NEAR(ink.xMin(), left, 3.0f);
    // The last glyph's right side bearing is blank.
    EXPECT_LE(ink.xMax(), left + fontWidth + 2.0f);
    EXPECT_GT(ink.xMax(), left + fontWidth - 6.0f);
    EXPECT_GT(ink.yMin(), 840.0f - free->printedSize().y * 0.5f - 1.0f);
    EXPECT_LT(ink.yMax(), 840.0f + free->printedSize().y * 0.5f + 1.0f);
    Engine::GameObject::Destroy(free->gameObject());

    const struct {
        Widgets::LabelAlignment alignment;
        float expectedLeft;   // screen x of the ink's left edge, roughly
        float expectedRight;  // and of its right edge
    } cases[] = {
        {Widgets::LabelAlignment::Left, 160.0f, -1.0f},
        {Widgets::LabelAlignment::Right, -1.0f, 560.0f},
        {Widgets::LabelAlignment::Center, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        Widgets::UILabel* label = MakeLabel(rootObject, "Hello 세계", 400, 40);
        label->SetAlignment(c.alignment);
        Frames(1);
        batches = Batches();
        ASSERT_EQ(batches.size(), 1u);
        const Rect r = VertexBounds(batches[0]);
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(r.xMin(), c.expectedLeft, 3.0f);
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(r.xMax(), c.expectedRight, 3.0f);
        }
        if (c.alignment == Widgets::LabelAlignment::Center) {
            EXPECT_NEAR(r.xMin() + r.xMax(), 720.0f, 4.0f);
        }
        Engine::GameObject::Destroy(label->gameObject());
        Frames(1);
    }
}

TEST_F(LabelDrawingTest, WrappedLinesAreDrawnWhereTheLayoutPutThem) {
    // A left-aligned 220 x 200 label (top left pivot at 0, 0) wrapping mixed text at the font's widths.
    Widgets::UILabel* label =
        MakeLabel(rootObject, "고양이 간식을 사러 가요. AVATAR Tower 옆 가게", 220, 200);
    label->SetPivot(Widgets::Pivot::TopLeft);
    label->SetOverflowMethod(Widgets::LabelOverflow::ClampContent);
    Frames(1);
    const std::vector<std::string>& lines = label->lines();
    ASSERT_GE(lines.size(), 3u);
    const std::vector<OverlayBatch> batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // Glyphs by line: the tops of glyph quads step down one line height per line.
    const float lineHeight =
        Widgets::UITextMetrics::Current().LineHeight(label->font(), label->finalFontSize());
    std::vector<float> rightmost(lines.size(), 0.0f);
    for (size_t q = 0; q < batches[0].vertices.size(); q += 4) {
        const float top = batches[0].vertices[q + 1].position.y;
        const auto line = static_cast<size_t>(std::floor((640.0f - top + lineHeight * 0.5f) / lineHeight));
        ASSERT_LT(line, lines.size()) << "a glyph below the last laid-out line";
        rightmost[line] = std::max(rightmost[line], batches[0].vertices[q + 2].position.x);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = label->MeasureLine(lines[i], label->finalFontSize());
        EXPECT_LE(width, 220.0f) << lines[i];
        // The ink of each line ends where its measured width does (within the last glyph's side bearing).
        EXPECT_LE(rightmost[i], 360.0f + width + 2.0f) << lines[i];
        EXPECT_GT(rightmost[i], 360.0f + width - 12.0f) << lines[i];
    }
}

TEST_F(LabelDrawingTest, AGrowingLabelReusesAFewGlyphSizes) {
    Engine::GameObject* popup = Engine::GameObject::Create("Popup", rootObject);
    MakeLabel(popup, "고양이 간식 1,250", 400, 50);
    Frames(1);
    Batches();
    const auto version = [&] { return text->atlas().pages()[0].version; };
    const uint32_t atFullSize = version();
    const auto drawAt = [&](float scale) {
        popup->transform().SetLocalScale({scale, scale, 1});
        Frames(1);
        ASSERT_EQ(Batches().size(), 1u);
    };
    // A scale tween's last frames: close to full size, drawn from the full-size glyphs.
    for (float scale : {0.98f, 0.95f, 0.93f, 1.0f}) {
        drawAt(scale);
        EXPECT_EQ(version(), atFullSize) << scale;
    }
    // A little smaller: one more size of glyphs, shared by the frames around it.
    drawAt(0.88f);
    const uint32_t atSmaller = version();
    EXPECT_GT(atSmaller, atFullSize);
    for (float scale : {0.86f, 0.84f, 0.80f}) {
        drawAt(scale);
        EXPECT_EQ(version(), atSmaller) << scale;
    }
    // Half the size is another glyph size.
    popup->transform().SetLocalScale({0.5f, 0.5f, 1});
    Frames(1);
    const Rect half = VertexBounds(Batches()[0]);
    EXPECT_GT(version(), atSmaller);
    EXPECT_LT(half.width, 210.0f);
}

// The real fonts without stroking, as a backend that cannot draw outline glyphs.
class NoStrokeBackend : public Engine::TextBackend {
public:
    explicit NoStrokeBackend(std::shared_ptr<Engine::TextBackend> fonts) : _fonts(std::move(fonts)) {}
    std::string_view name() const override { return "no-stroke"; }
    bool hasFonts() const override { return true; }
    Engine::FontLineMetrics LineMetrics(std::string_view f, float s) override {
        return _fonts->LineMetrics(f, s);
    }
    float Advance(std::string_view f, float s, char32_t c) override { return _fonts->Advance(f, s, c); }
    float Kerning(std::string_view f, float s, char32_t a, char32_t b) override {
        return _fonts->Kerning(f, s, a, b);
    }
    const Engine::Glyph* GetGlyph(std::string_view f, int s, char32_t c) override {
        return _fonts->GetGlyph(f, s, c);
    }
    const Engine::GlyphAtlas& atlas() const override { return _fonts->atlas(); }

private:
    std::shared_ptr<Engine::TextBackend> _fonts;
};

TEST_F(LabelDrawingTest, EffectsDrawUnderTheTextInTheirColour) {
    Widgets::UILabel* label = MakeLabel(rootObject, "OK", 200, 40);
    label->SetColor({1, 1, 0, 1});
    label->SetEffectColor({0, 0, 1, 0.5f});
    label->SetEffectDistance({2, 2});
    const struct {
        Widgets::LabelEffect effect;
        bool stroking;
        size_t copies;  // of the two glyphs, the text's own included
    } cases[] = {{Widgets::LabelEffect::None, true, 1},
                 {Widgets::LabelEffect::Shadow, true, 2},
                 {Widgets::LabelEffect::Outline, true, 2},
                 {Widgets::LabelEffect::Outline, false, 9}};
    for (const auto& c : cases) {
        if (c.stroking)
            Widgets::UIRenderer::Install(text);
        else
            Widgets::UIRenderer::Install(std::make_shared<NoStrokeBackend>(text));
        label->SetEffectStyle(c.effect);
        Frames(1);
        const std::vector<OverlayBatch> batches = Batches();
        ASSERT_EQ(batches.size(), 1u);
        const auto& v = batches[0].vertices;
        ASSERT_EQ(v.size(), c.copies * 2u * 4u);
        // The effect comes first (below), then the text itself.
        EXPECT_EQ(v.front().color,
                  (c.copies > 1 ? Engine::Color32{0, 0, 255, 128} : Engine::Color32{255, 255, 0, 255}));
        EXPECT_EQ(v.back().color, (Engine::Color32{255, 255, 0, 255}));
        if (c.effect == Widgets::LabelEffect::Shadow) {
            // The shadow sits right of and below the text.
            EXPECT_FLOAT_EQ(v[0].position.x - v[8].position.x, 2.0f);
            EXPECT_FLOAT_EQ(v[0].position.y - v[8].position.y, -2.0f);
        }
        if (c.effect == Widgets::LabelEffect::Outline && c.stroking) {
            // Each outline glyph is its glyph grown by the two-pixel stroke on every side.
            for (size_t glyph = 0; glyph < 2; ++glyph) {
                const auto& grown = v[glyph * 4];
                const auto& own = v[8 + glyph * 4];
                const auto& grownTop = v[glyph * 4 + 2];
                const auto& ownTop = v[8 + glyph * 4 + 2];
                EXPECT_NEAR(own.position.x - grown.position.x, 2.0f, 1.01f);
                EXPECT_NEAR(own.position.y - grown.position.y, 2.0f, 1.01f);
                EXPECT_NEAR(grownTop.position.x - ownTop.position.x, 2.0f, 1.01f);
                EXPECT_NEAR(grownTop.position.y - ownTop.position.y, 2.0f, 1.01f);
            }
        }
    }
}

}  // namespace
}  // namespace WidgetsTest
