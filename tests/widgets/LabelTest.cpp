/*
 * Checks how labels measure, wrap, shrink and clamp text, and with them the UTF-8 helpers, sprite
 * lookup in atlases, typed textures and the draw list. The layout numbers rest on the metrics in
 * use when no others are installed: at font size 20 a Latin letter or space is 10 wide, a Hangul
 * syllable 20, and a line is 20 high. Installed metrics are shared static state, so the fixture
 * removes them after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/widgets/WidgetsTestFixture.h"
#include "widgets/UIAtlas.h"
#include "widgets/UIDrawList.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "widgets/UITextMetrics.h"
#include "widgets/UITexture.h"
#include "widgets/Utf8.h"

namespace WidgetsTest {
namespace {

using Engine::GameObject;
using Widgets::LabelOverflow;
using Widgets::UILabel;

class UILabelTest : public WidgetsFixture {
protected:
    // Metrics left installed by one test would change the widths that later tests expect.
    void TearDown() override {
        Widgets::UITextMetrics::SetCurrent(nullptr);
        WidgetsFixture::TearDown();
    }
    UILabel* MakeLabel(const std::string& text, int width, int height, LabelOverflow overflow,
                       int fontSize = 20) {
        auto* label = Engine::GameObject::Create("Label", rootObject)->AddComponent<UILabel>();
        label->SetDimensions(width, height);
        label->SetFontSize(fontSize);
        label->SetOverflowMethod(overflow);
        label->SetText(text);
        return label;
    }
};

TEST_F(UILabelTest, MeasuresUtf8TextWithFixedAdvances) {
    // Half the font size for Latin letters, the full size for Hangul.
    UILabel* label = MakeLabel("cat 고양이", 1000, 100, LabelOverflow::ResizeFreely);
    // Four characters of "cat " at 10 and three syllables at 20 make 100. ResizeFreely then takes
    // the widget from 1000 x 100 down to 100 x 20.
    EXPECT_FLOAT_EQ(label->printedSize().x, 4 * 10.0f + 3 * 20.0f);
    EXPECT_FLOAT_EQ(label->printedSize().y, 20.0f);
    EXPECT_EQ(label->width(), 100);
    EXPECT_EQ(label->height(), 20);
    label->SetText("a\nbb\n");
    // The newline at the end opens an empty third line, which counts towards the height: 3 * 20 =
    // 60.
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"a", "bb", ""}));
    EXPECT_EQ(label->height(), 60);
}

TEST_F(UILabelTest, WrapsAtSpacesAndBreaksLongWords) {
    UILabel* label = MakeLabel("the cat sleeps", 80, 200, LabelOverflow::ResizeHeight);
    // 8 characters fit a line of 80 at 10 each.
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"the cat", "sleeps"}));
    EXPECT_EQ(label->height(), 40);
    // A word too long for a line is cut where the width runs out, here after 8 of 12 letters.
    label->SetText("abcdefghijkl");
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"abcdefgh", "ijkl"}));
    // Hangul wraps between syllables.
    label->SetText("고양이고양이");
    // Four syllables at 20 fill the 80 units.
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"고양이고", "양이"}));
    EXPECT_EQ(label->processedText(), "고양이고\n양이");
}

TEST_F(UILabelTest, ShrinksOrClampsTextThatDoesNotFit) {
    UILabel* shrink = MakeLabel("abcdefghij", 50, 20, LabelOverflow::ShrinkContent);
    // Ten letters on one line of 50: font size 10.
    EXPECT_EQ(shrink->finalFontSize(), 10);
    // At size 20 the ten letters need 100 units; at size 10 they need 50, so they fit without a
    // break.
    EXPECT_EQ(shrink->lines().size(), 1u);
    UILabel* clamp = MakeLabel("aaaa bbbb cccc", 40, 45, LabelOverflow::ClampContent);
    // Four letters fill a width of 40, and a height of 45 holds two lines of 20. The third would
    // need 60 and is dropped.
    EXPECT_EQ(clamp->lines(), (std::vector<std::string>{"aaaa", "bbbb"}));
    clamp->SetMaxLineCount(1);
    EXPECT_EQ(clamp->lines(), (std::vector<std::string>{"aaaa"}));
    // Resizing the widget lays the text out again.
    shrink->SetDimensions(200, 20);
    // Shrinking starts again from the size that was set, not from the last result, so the text can
    // grow back.
    EXPECT_EQ(shrink->finalFontSize(), 20);
}

TEST_F(UILabelTest, InstalledMetricsReplaceTheApproximation) {
    class Monospace : public Widgets::UITextMetrics {
    public:
        // Ignores font, size and character, so the width shows how many characters were measured:
        // 4 * 7 = 28, one advance per code point and not per byte.
        float Advance(std::string_view, int, char32_t) const override { return 7.0f; }
        float LineHeight(std::string_view, int) const override { return 9.0f; }
    };
    Widgets::UITextMetrics::SetCurrent(std::make_shared<Monospace>());
    UILabel* label = MakeLabel("고양이!", 1000, 100, LabelOverflow::ResizeFreely);
    EXPECT_FLOAT_EQ(label->printedSize().x, 28.0f);
    EXPECT_FLOAT_EQ(label->printedSize().y, 9.0f);
}

TEST_F(UILabelTest, Utf8HelpersSurviveBrokenText) {
    using Widgets::Utf8;
    EXPECT_EQ(Utf8::Length("고양이"), 3u);
    EXPECT_EQ(Utf8::Left("고양이", 2), "고양");
    EXPECT_EQ(Utf8::DropLast("고양이"), "고양");
    EXPECT_EQ(Utf8::DropLast(""), "");
    // A lone continuation byte, a cut-off sequence and an overlong form each count as one U+FFFD.
    const std::vector<char32_t> decoded = Utf8::Decode(
        "a\x80"
        "b\xE3\x81");
    // Each undecodable byte gives its own 0xFFFD: one for 80, two for E3 81. The literal above is
    // split because the letter b is a hex digit and would be read as part of the escape \x80.
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    // An overlong form of the slash must not decode to a slash.
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    // A code point above 0xFFFF takes four bytes.
    EXPECT_EQ(Utf8::Encode({U'고', 0x1F431}), "고\xF0\x9F\x90\xB1");
    // A label of broken text still lays out.
    UILabel* label = MakeLabel("\xFF\xFE", 100, 100, LabelOverflow::ResizeFreely);
    EXPECT_EQ(label->lines().size(), 1u);
}

TEST_F(UILabelTest, SpritesFindTheirSpriteInTheNamedAtlas) {
    WriteResource("Atlases/Common.atlas.json", R"({"texture": "Atlases/Common",
        "sprites": [{"name": "Btn_OK", "x": 0, "y": 0, "width": 120, "height": 48, "borderLeft": 8}]})");
    // Has no texture, and its only sprite has no name.
    WriteResource("Atlases/Broken.atlas.json", R"({"sprites": [{"width": 3}]})");
    auto* sprite = Engine::GameObject::Create("Ok", rootObject)->AddComponent<Widgets::UISprite>();
    sprite->SetAtlas("Atlases/Common");
    sprite->SetSpriteName("Btn_OK");
    // ASSERT, not EXPECT: the next line would dereference a null pointer.
    ASSERT_NE(sprite->GetSpriteData(), nullptr);
    EXPECT_EQ(sprite->GetSpriteData()->borderLeft, 8);
    EXPECT_EQ(sprite->GetAtlas()->texturePath(), "Atlases/Common");
    sprite->MakePixelPerfect();
    EXPECT_EQ(sprite->width(), 120);
    EXPECT_EQ(sprite->height(), 48);
    sprite->SetSpriteName("Missing");
    EXPECT_EQ(sprite->GetSpriteData(), nullptr);
    sprite->MakePixelPerfect();
    // Without sprite data there is no size to take, so the widget keeps the one it had.
    EXPECT_EQ(sprite->width(), 120);
    // A malformed atlas loads as nothing and says why.
    sprite->SetAtlas("Atlases/Broken");
    // Cleared after SetAtlas because the load, and with it the message, is expected from the
    // GetAtlas call that follows.
    errors.clear();
    EXPECT_EQ(sprite->GetAtlas(), nullptr);
    EXPECT_EQ(sprite->GetSpriteData(), nullptr);
    EXPECT_FALSE(errors.empty());
    // Asking again does not load (and log) again.
    const size_t logged = errors.size();
    // The failed load has to be remembered, or a sprite that looks up its data repeatedly would
    // fill the log.
    for (int i = 0; i < 5; ++i) sprite->GetSpriteData();
    EXPECT_EQ(errors.size(), logged);
}

TEST_F(UILabelTest, TexturesHandBackOnlyTheirOwnType) {
    struct FakeTexture {
        int id = 4;
    };
    auto* texture = Engine::GameObject::Create("Thumb", rootObject)->AddComponent<Widgets::UITexture>();
    EXPECT_FALSE(texture->hasMainTexture());
    texture->SetMainTexture(std::make_shared<FakeTexture>(), 256, 128);
    ASSERT_NE(texture->mainTexture<FakeTexture>(), nullptr);
    EXPECT_EQ(texture->mainTexture<FakeTexture>()->id, 4);
    // The stored type is checked on the way out; asking for another gives null, not a
    // reinterpreted pointer.
    EXPECT_EQ(texture->mainTexture<int>(), nullptr);
    texture->MakePixelPerfect();
    // The size comes from the numbers passed with the texture, as FakeTexture has none of its own.
    EXPECT_EQ(texture->width(), 256);
    texture->ClearMainTexture();
    EXPECT_FALSE(texture->hasMainTexture());
}

TEST_F(UILabelTest, TheDrawListHoldsVisibleWidgetsInDrawingOrder) {
    GameObject* low = MakeWidget(rootObject, "Low", 100, 100, {0, 0, 0}, 5);
    GameObject* popupObject = Engine::GameObject::Create("Popup", rootObject);
    auto* popup = popupObject->AddComponent<Widgets::UIPanel>();
    popup->SetDepth(3);
    popup->SetAlpha(0.5f);
    popup->SetClipping(Widgets::Clipping::SoftClip);
    popup->SetBaseClipRegion({0, 0, 200, 200});
    GameObject* inPopup = MakeWidget(popupObject, "InPopup", 50, 50, {0, 0, 0}, 0);
    // At y 400 it lies beyond the 200 x 200 clip region, so it must be left out altogether.
    MakeWidget(popupObject, "Clipped", 50, 50, {0, 400, 0}, 1);
    GameObject* faded = MakeWidget(rootObject, "Faded", 50, 50, {0, 0, 0}, 9);
    faded->GetComponent<Widgets::UIWidget>()->SetAlpha(0.0f);

    const auto items = Widgets::UIDrawList::Collect();
    // Four widgets exist; the clipped one and the one with zero alpha are gone.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].widget->gameObject(), low);
    // Panel depth decides before widget depth: InPopup has depth 0 and still comes after Low with
    // depth 5.
    EXPECT_EQ(items[1].widget->gameObject(), inPopup);
    // The widget's own alpha was not touched; the 0.5 comes from its panel.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_TRUE(items[1].clipped);
    EXPECT_FALSE(items[0].clipped);
    // Corners in world space: the root is scaled by 2 / 1280.
    EXPECT_NEAR(items[0].corners[2].x, 50.0f * 2.0f / 1280.0f, 1e-6f);
    // Corner 0 is at the bottom and corner 2 at the right; half of 100 units becomes 50 * 2 / 1280
    // = 0.078.
    EXPECT_NEAR(items[0].corners[0].y, -50.0f * 2.0f / 1280.0f, 1e-6f);
}

}  // namespace
}  // namespace WidgetsTest
