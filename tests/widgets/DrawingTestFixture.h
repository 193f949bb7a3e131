#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Overlay.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Texture2D.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "tests/widgets/WidgetsTestFixture.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRenderer.h"
#include "widgets/UISprite.h"

namespace WidgetsTest {

using Engine::Rect;

// The widget fixture with the toolkit's renderer installed over the real font backend, and a small
// sprite atlas written as resources: "Atlases/Test" (64 x 64 PNG) with a plain white "Box" (8 x 8
// at 0, 0), a bordered "Frame" (32 x 32 at 16, 0; borders 4, 6, 8, 10 left, right, top, bottom) and a
// "Stripe" (8 x 4 at 0, 40). Colours: Box white, Frame red with a blue centre, Stripe green.
class DrawingFixture : public WidgetsFixture {
protected:
    void SetUp() override {
        WidgetsFixture::SetUp();
        Engine::RenderRegistration::RegisterAll();
        text = Engine::FreeTypeTextBackend::Create(512, 4);
        ASSERT_TRUE(text) << "fonts-nanum must be installed (scripts/install-deps.sh)";
        Widgets::UIRenderer::Install(text);
        WriteAtlas();
    }
    void TearDown() override {
        Widgets::UIRenderer::Uninstall();
        WidgetsFixture::TearDown();
    }

    void WriteAtlas() {
        Engine::Texture2D picture(64, 64);
        // Texture rows run from the bottom; the atlas counts y from the top.
        const auto put = [&](int x, int y, Engine::Color32 c) { picture.SetPixel(x, 63 - y, c); };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) put(x, y, {255, 255, 255, 255});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool centre = x >= 4 && x < 26 && y >= 8 && y < 22;
                put(16 + x, y, centre ? Engine::Color32{0, 0, 255, 255} : Engine::Color32{255, 0, 0, 255});
            }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) put(x, 40 + y, {0, 255, 0, 255});
        // Each sprite's edge pixels repeat once outside it, as atlas packers do, so that bilinear
        // sampling at a stretched sprite's edge does not fade into the empty neighbour.
        for (const Rect r : {Rect(0, 0, 8, 8), Rect(16, 0, 32, 32), Rect(0, 40, 8, 4)}) {
            const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
            const int x1 = x0 + static_cast<int>(r.width) - 1, y1 = y0 + static_cast<int>(r.height) - 1;
            for (int y = y0; y <= y1; ++y) {
                put(x0 - 1, y, picture.GetPixel(x0, 63 - y));
                put(x1 + 1, y, picture.GetPixel(x1, 63 - y));
            }
            for (int x = x0 - 1; x <= x1 + 1; ++x) {
                put(x, y0 - 1, picture.GetPixel(x, 63 - y0));
                put(x, y1 + 1, picture.GetPixel(x, 63 - y1));
            }
        }
        const std::vector<uint8_t> png = picture.EncodeToPNG();
        WriteResource("Atlases/Test.png", std::string(png.begin(), png.end()));
        WriteResource("Atlases/Test.atlas.json", R"({"texture": "Atlases/Test", "sprites": [
            {"name": "Box", "x": 0, "y": 0, "width": 8, "height": 8},
            {"name": "Frame", "x": 16, "y": 0, "width": 32, "height": 32,
             "borderLeft": 4, "borderRight": 6, "borderTop": 8, "borderBottom": 10},
            {"name": "Stripe", "x": 0, "y": 40, "width": 8, "height": 4}]})");
    }

    static Widgets::UISprite* MakeSprite(Engine::GameObject* parent, const std::string& spriteName, int width,
                                         int height, Engine::Vector3 position = {}, int depth = 0) {
        Engine::GameObject* object = Engine::GameObject::Create(spriteName, parent);
        auto* sprite = object->AddComponent<Widgets::UISprite>();
        sprite->SetAtlas("Atlases/Test");
        sprite->SetSpriteName(spriteName);
        sprite->SetDimensions(width, height);
        sprite->SetDepth(depth);
        object->transform().SetLocalPosition(position);
        return sprite;
    }

    static Widgets::UILabel* MakeLabel(Engine::GameObject* parent, const std::string& text, int width,
                                       int height, Engine::Vector3 position = {}, int depth = 0,
                                       int fontSize = 28) {
        Engine::GameObject* object = Engine::GameObject::Create("Label", parent);
        auto* label = object->AddComponent<Widgets::UILabel>();
        label->SetFont("Fonts/NanumGothic");
        label->SetFontSize(fontSize);
        label->SetDimensions(width, height);
        label->SetDepth(depth);
        label->SetText(text);
        object->transform().SetLocalPosition(position);
        return label;
    }

    // This frame's overlay batches (what the backend would draw).
    static std::vector<Engine::OverlayBatch> Batches() {
        std::vector<Engine::OverlayBatch> out;
        Engine::Overlay::Collect(out);
        return out;
    }

    std::shared_ptr<Engine::FreeTypeTextBackend> text;
};

}  // namespace WidgetsTest
