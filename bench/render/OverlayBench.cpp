#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include <sys/resource.h>

#include "bench/render/ReferenceFrame.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"

namespace {

// CPU seconds used by every thread of the process (llvmpipe rasterizes on its own threads): a
// measure of the work done that busy neighbours on a shared machine disturb less than wall time.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

using namespace Engine;
using RenderBench::ReferenceFrame;

// The overlay alone at 540 x 960: 300 alpha-blended textured quads in one batch (200 of 12-24 px,
// 80 of 32-64 px, 20 of 60-160 px, about 1.1 times the screen), rebuilt every frame.
// range(0): 1 clips the batch to the screen inset by 8 px with a 4 px soft edge, 0 does not.
void BM_OverlayQuads(benchmark::State& state) {
    auto screen = ReferenceFrame::MakeScreen();
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(128 + x)});
    texture->Apply();
    std::mt19937 random(7);
    struct Quad {
        float x, y, size;
    };
    std::vector<Quad> quads;
    auto add = [&](int count, int lo, int hi) {
        for (int i = 0; i < count; ++i) {
            float size = static_cast<float>(std::uniform_int_distribution<int>(lo, hi)(random));
            quads.push_back({static_cast<float>(std::uniform_int_distribution<int>(0, 540 - hi)(random)),
                             static_cast<float>(std::uniform_int_distribution<int>(0, 960 - hi)(random)),
                             size});
        }
    };
    add(200, 12, 24);
    add(80, 32, 64);
    add(20, 60, 160);
    bool clipped = state.range(0) != 0;
    Overlay::AddSource("bench", [&](std::vector<OverlayBatch>& out) {
        OverlayBatch& b = out.emplace_back();
        b.texture = texture;
        b.clipped = clipped;
        b.clipRect = {8, 8, 524, 944};
        b.clipSoftness = {4, 4};
        for (const Quad& q : quads) {
            uint16_t base = static_cast<uint16_t>(b.vertices.size());
            Color32 c(240, 200, 160, 230);
            b.vertices.push_back({{q.x, q.y}, {0, 0}, c});
            b.vertices.push_back({{q.x + q.size, q.y}, {1, 0}, c});
            b.vertices.push_back({{q.x + q.size, q.y + q.size}, {1, 1}, c});
            b.vertices.push_back({{q.x, q.y + q.size}, {0, 1}, c});
            b.indices16.insert(b.indices16.end(),
                               {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
        }
    });
    for (int warm = 0; warm < 10; ++warm) {
        screen->RenderFrame();
        screen->Finish();
    }
    std::vector<double> frames;
    double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        screen->RenderFrame();
        screen->Finish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        frames.push_back(s * 1000.0);
    }
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(frames.size());
    Overlay::RemoveSource("bench");
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    World::Reset();
}
BENCHMARK(BM_OverlayQuads)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
