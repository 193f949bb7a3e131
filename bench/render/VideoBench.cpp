// The splash clip's cost per frame: decoding and converting one 540 x 960 frame to RGBA, and the
// whole frame on screen (decode, upload, the full-screen overlay draw, read back to wait for it).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/render/ReferenceFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/av/AvVideoBackend.h"

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 30.0;  // the splash clip's rate: every step is a new frame

// Measures playback alone, with no screen or world, by asking for a time one clip frame later on
// each pass.
void BM_VideoDecodeFrame(benchmark::State& state) {
    AvVideoBackend backend;
    const std::string file = VideoPlayer::ResolveFile("CI");
    auto playback = file.empty() ? nullptr : backend.Open(file);
    if (!playback) {
        state.SkipWithError("no CI.mp4 under the resource root");
        return;
    }
    double t = 0;
    for (auto _ : state) {
        t += kFrame;
        // A clip shorter than the run is opened again with the timer paused, so opening the file
        // does not count as decoding. The new playback is first asked for time 0.
        if (playback->finished()) {
            state.PauseTiming();
            playback = backend.Open(file);
            t = 0;
            state.ResumeTiming();
        }
        playback->AdvanceTo(t);
        benchmark::DoNotOptimize(playback->frame());
    }
}
BENCHMARK(BM_VideoDecodeFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_VideoFrameOnScreen(benchmark::State& state) {
    auto screen = RenderBench::ReferenceFrame::MakeScreen();
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    // The backend is installed before the player exists and removed only after World::Reset, so it
    // stays current for as long as the player is in use.
    VideoBackend::SetCurrent(std::make_shared<AvVideoBackend>());
    auto* player = GameObject::Create("Splash")->AddComponent<VideoPlayer>();
    std::vector<double> frames;
    for (auto _ : state) {
        // Starts the clip on the first pass and again whenever it has ended. The call sits before
        // the clock starts, so its own cost is left out of the frame time.
        if (!player->isPlaying()) player->Play("CI");
        const auto start = std::chrono::steady_clock::now();
        // The world moves by exactly one clip frame however long the pass really took, so a slow
        // machine does not skip frames.
        World::Step(static_cast<float>(kFrame));
        screen->RenderFrame();
        benchmark::DoNotOptimize(screen->context().ReadPixels());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        frames.push_back(s * 1000.0);
    }
    std::sort(frames.begin(), frames.end());
    // With 150 sorted times this takes index 75, the upper of the two middle values.
    state.counters["median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    World::Reset();
    VideoBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_VideoFrameOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace
