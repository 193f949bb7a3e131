// Cost of drawing the toolkit: turning a 300-widget screen (100 cards of a sliced frame, an icon
// and a Korean caption in a clipping list) into overlay batches, and a whole headless GL frame of it
// at 540 x 960. Run the release build with LP_NUM_THREADS=2 so llvmpipe's figures compare.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRenderer.h"
#include "widgets/UIRoot.h"
#include "widgets/UISprite.h"
#include "widgets/WidgetsRegistration.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The game's own interface atlas from the source tree's resources.
void BuildScreen() {
    Engine::World::Reset();
    Widgets::UICamera::Reset();
    Engine::Debug::SetQuiet(true);
    Widgets::WidgetsRegistration::RegisterAll();
    Engine::RenderRegistration::RegisterAll();
    Engine::Screen::SetSize(kWidth, kHeight);
    Widgets::UIRenderer::Install(Engine::FreeTypeTextBackend::Create());
    Engine::GameObject* root = Engine::GameObject::Create("UI Root");
    root->AddComponent<Widgets::UIRoot>();
    Engine::GameObject* list = Engine::GameObject::Create("List", root);
    auto* panel = list->AddComponent<Widgets::UIPanel>();
    panel->SetClipping(Widgets::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 700, 1240});
    const char* icons[] = {"Icn_Gem", "Icn_Snack", "Icn_Heart", "Icn_Mail"};
    for (int i = 0; i < 100; ++i) {
        Engine::GameObject* card = Engine::GameObject::Create("Card", list);
        card->transform().SetLocalPosition(
            {static_cast<float>(i % 4) * 172 - 258, 590 - static_cast<float>(i / 4) * 49, 0});
        auto* frame = Engine::GameObject::Create("Frame", card)->AddComponent<Widgets::UISprite>();
        frame->SetAtlas("Atlases/Common");
        frame->SetSpriteName("Panel_Card");
        frame->SetType(Widgets::SpriteType::Sliced);
        frame->SetDimensions(164, 46);
        auto* icon = Engine::GameObject::Create("Icon", card)->AddComponent<Widgets::UISprite>();
        icon->SetAtlas("Atlases/Common");
        icon->SetSpriteName(icons[i % 4]);
        icon->SetDimensions(34, 34);
        icon->SetDepth(1);
        icon->transform().SetLocalPosition({-56, 0, 0});
        auto* caption = Engine::GameObject::Create("Caption", card)->AddComponent<Widgets::UILabel>();
        caption->SetFont("Fonts/NanumGothic");
        caption->SetFontSize(22);
        caption->SetDimensions(104, 30);
        caption->SetDepth(2);
        caption->SetColor({0.32f, 0.2f, 0.17f, 1});
        caption->SetEffectColor({1, 1, 1, 1});
        caption->SetEffectStyle(i % 2 ? Widgets::LabelEffect::Outline : Widgets::LabelEffect::None);
        caption->SetText("고양이 " + std::to_string(i + 1));
        caption->transform().SetLocalPosition({22, 0, 0});
    }
    Engine::World::StepFrames(1, 1.0f / 60.0f);
}

void TearDown() {
    Engine::World::Reset();
    Widgets::UIRenderer::Uninstall();
}

void BM_UIBatches300Widgets(benchmark::State& state) {
    BuildScreen();
    std::vector<Engine::OverlayBatch> batches;
    for (auto _ : state) {
        Engine::Overlay::Collect(batches);
        benchmark::DoNotOptimize(batches.data());
    }
    size_t vertices = 0;
    for (const auto& b : batches) vertices += b.vertices.size();
    state.counters["batches"] = static_cast<double>(batches.size());
    state.counters["vertices"] = static_cast<double>(vertices);
    TearDown();
}
BENCHMARK(BM_UIBatches300Widgets)->Unit(benchmark::kMillisecond);

// range(0) = 1: the 300-widget screen; 0: the same frame with no widgets (what the frame costs anyway).
void BM_UIFrame300WidgetsGL(benchmark::State& state) {
    auto headless = Engine::HeadlessRenderer::Create(kWidth, kHeight);
    if (!headless) {
        state.SkipWithError("no headless GL");
        return;
    }
    BuildScreen();
    if (state.range(0) == 0) Engine::World::Reset();
    headless->RenderFrame();  // uploads the atlas and glyph pages once
    // PAWMARK_BENCH_PICTURE=file.png writes the frame, to look at what is measured.
    if (const char* picture = std::getenv("PAWMARK_BENCH_PICTURE"); picture && state.range(0) == 1)
        headless->WritePng(picture);
    for (auto _ : state) {
        headless->RenderFrame();
        benchmark::DoNotOptimize(headless->Capture());
    }
    // Capture waits for the drawing to finish, so the time is the whole frame's.
    const Engine::RenderStats stats = headless->backend().stats();
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    state.counters["overlayBatches"] = static_cast<double>(stats.overlayBatches);
    TearDown();
}
BENCHMARK(BM_UIFrame300WidgetsGL)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
