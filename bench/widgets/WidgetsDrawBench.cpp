// Cost of drawing the toolkit: turning a 300-widget screen (100 cards of a sliced frame, an icon
// and a Korean caption in a clipping list) into overlay batches, and a whole headless GL frame of it
// at 540 x 960. Run the release build with LP_NUM_THREADS=2 so llvmpipe's figures compare.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/widgets/CardListScreen.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "widgets/UICamera.h"
#include "widgets/UIRenderer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The card list from the game's own atlas in the source tree's resources.
void BuildScreen() {
    Engine::World::Reset();
    Widgets::UICamera::Reset();
    Engine::Debug::SetQuiet(true);
    Engine::Screen::SetSize(kWidth, kHeight);
    WidgetsBench::CardListScreen::InstallAndBuild();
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
        headless->Finish();
    }
    // Finish waits for the drawing, so the time is the whole frame's.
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
