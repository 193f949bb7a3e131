#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include "bench/render/ReferenceFrame.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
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

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One whole 540 x 960 frame of the reference scene (posed bones, every camera, the overlay),
// waited for with glFinish. Counters: median_ms, draw calls and triangles per frame.
// range(0): 1 with the extras other areas add (particles, the widget screen), 0 the model alone.
void BM_ReferenceFrame(benchmark::State& state) {
    auto screen = ReferenceFrame::MakeScreen();
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    auto bones = ReferenceFrame::BuildModelScene(state.range(0) != 0);
    for (int warm = 0; warm < 10; ++warm) {
        screen->RenderFrame();
        screen->Finish();
    }
    std::vector<double> frames;
    float t = 0;
    double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ReferenceFrame::Pose(bones, t += 1.0f / 60.0f);
        screen->RenderFrame();
        screen->Finish();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        frames.push_back(s * 1000.0);
    }
    // PAWMARK_BENCH_PICTURE=<file.png> keeps the last frame, to look at what was timed.
    if (const char* file = std::getenv("PAWMARK_BENCH_PICTURE")) screen->WritePng(file);
    state.counters["median_ms"] = Median(frames);
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(frames.size());
    state.counters["draw_calls"] = static_cast<double>(screen->backend().stats().drawCalls);
    state.counters["triangles"] = static_cast<double>(screen->backend().stats().triangles);
    World::Reset();
}
BENCHMARK(BM_ReferenceFrame)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A 72 x 128 thumbnail: a disabled camera renders the model once into a render texture, which is
// read back and encoded as PNG. range(0): the model's triangle count in thousands.
void BM_RenderTextureThumbnail(benchmark::State& state) {
    auto screen = ReferenceFrame::MakeScreen();
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    auto bones = ReferenceFrame::BuildModelScene(false);
    Camera* main = Camera::main();
    main->SetEnabled(false);
    auto target = std::make_shared<RenderTexture>(72, 128);
    main->SetTargetTexture(target);
    // Replace the model's mesh with one of the asked size.
    int thousands = static_cast<int>(state.range(0));
    auto* renderer = bones[0]->transform().parent()->gameObject()->GetComponent<SkinnedMeshRenderer>();
    int rings = thousands >= 10 ? 50 : 20;
    renderer->SetSharedMesh(ReferenceFrame::SkinnedBody(thousands * 1000 / (2 * rings), rings, 32));
    for (int warm = 0; warm < 10; ++warm) main->Render();
    std::vector<double> frames, encodes;
    size_t bytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        main->Render();
        auto picture = target->ReadPixels();
        auto read = std::chrono::steady_clock::now();
        auto png = picture->EncodeToPNG();
        bytes = png.size();
        auto end = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        frames.push_back(s * 1000.0);
        encodes.push_back(std::chrono::duration<double>(end - read).count() * 1000.0);
    }
    state.counters["median_ms"] = Median(frames);
    state.counters["encode_median_ms"] = Median(encodes);
    state.counters["png_bytes"] = static_cast<double>(bytes);
    World::Reset();
}
BENCHMARK(BM_RenderTextureThumbnail)
    ->Arg(10)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
