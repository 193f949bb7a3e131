// The cats' budgets: assembling a cat from its genes with the models cached, rendering and encoding
// a thumbnail, and a main-scene frame with the cat, an effect and an interface screen over it.
// Run from a release build with LP_NUM_THREADS=2 (set here unless given).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/math/Quaternion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/character/CatAppearance.h"
#include "game/character/CharacterModel.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/CatGeneFields.h"
#include "game/resource/ResourceManager.h"
#include "tools/catsheet/MainScenePreview.h"
#include "widgets/UIRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every benchmark below calls this before it creates a renderer, because llvmpipe reads the thread
// count when its GL screen is set up. The last argument of 0 keeps a value already present in the
// environment.
void Prepare() {
    setenv("LP_NUM_THREADS", "2", 0);
    Pawmark::Tools::MainScenePreview::FreshWorld();
}

// Only the grade and the fur differ between callers. The remaining genes are constants, so that
// two runs assemble the same textures, colours, eyes and accessories and their times can be
// compared.
Pawmark::GameData::CatGeneFields Genes(int grade, int fur) {
    Pawmark::GameData::CatGeneFields g;
    g._grade = grade;
    g._breed = fur;
    g._baseTexture = 1;
    g._baseColor = 9;
    g._mainPatternTexture = 1;
    g._mainPatternColor = 7;
    g._subPatternTexture = 5;
    g._subPatternColor = 2;
    g._rightEyeTexture = 3;
    g._leftEyeTexture = 3;
    g._mainAccessary = 1;
    g._subAccessary = 2;
    return g;
}

// Takes its samples by value, so sorting leaves the caller's list in the order it was measured.
// With an even count it returns the upper of the two middle samples: 200 samples give index 100,
// the 101st smallest. An empty list gives 0. A few slow frames move this figure far less than they
// move a mean.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Model, material, textures, colours, patterns, eyes and two accessories, every fur in turn.
void BM_CatAssemblyFromGenes(benchmark::State& state) {
    Prepare();
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    auto* model = holder->AddComponent<Pawmark::Components::CharacterModel>();
    const Pawmark::Resource::ResourceManager* tables = Pawmark::Components::CatAppearance::LoadedTables();
    if (!tables) {
        state.SkipWithError("content tables did not load");
        return;
    }
    // Assembling each of the four furs once fills the caches before anything is timed. It is also
    // where a failed assembly is noticed, as the timed loop does not look at the result of Apply.
    for (int fur = 1; fur <= 4; ++fur)
        if (!Pawmark::Components::CatAppearance(model, tables).Apply(Genes(1, fur))) {
            state.SkipWithError("the cat could not be assembled");
            return;
        }
    std::vector<double> times;
    int fur = 0;
    for (auto _ : state) {
        // The previous cat is cleared before the clock starts, so each sample covers a full
        // assembly and not the removal of the old model.
        model->ClearModel();
        const auto start = Clock::now();
        // The fur cycles through 1, 2, 3, 4 and back to 1: a counter of 3 gives 3 % 4 + 1 = 4, and
        // a counter of 4 gives 1 again. Over 200 iterations each fur is assembled 50 times.
        benchmark::DoNotOptimize(
            Pawmark::Components::CatAppearance(model, tables).Apply(Genes(1, fur % 4 + 1)));
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        times.push_back(s * 1000.0);
        // The library expects seconds here, while the samples kept for the median are in
        // milliseconds.
        state.SetIterationTime(s);
        ++fur;
        // The cleared model goes at the end of a frame, outside the measured part.
        Engine::World::StepFrames(1, 0.0f);
    }
    state.counters["median_ms"] = Median(times);
    Engine::World::Reset();
}
// With manual time the library sees only what SetIterationTime reports. A fixed iteration count
// keeps it from repeating the loop, with its unmeasured frame steps, until enough measured time
// has built up.
BENCHMARK(BM_CatAssemblyFromGenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The thumbnail camera draws the cat into its 72 x 128 texture, which is read back and encoded.
void BM_ThumbnailRenderAndEncode(benchmark::State& state) {
    Prepare();
    // The screen supplies the GL context and has to outlive the rendering and the readback. Its
    // own 64 x 64 size has no bearing on the result, since the camera draws into a separate
    // texture.
    auto screen = Engine::HeadlessRenderer::Create(64, 64);
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    Engine::GameObject* eye = Engine::GameObject::Create("Image Camera");
    eye->transform().SetPosition(Engine::Vector3(0.0f, 0.42f, -3.0f));
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0.56f);
    camera->SetBackgroundColor(Engine::Color(0, 0, 0, 0));
    auto target = std::make_shared<Engine::RenderTexture>(72, 128);
    camera->SetTargetTexture(target);
    // The camera is switched off because the loop draws with it through explicit Render calls.
    camera->SetEnabled(false);
    Engine::GameObject* holder = Engine::GameObject::Create("Cat");
    holder->transform().SetRotation(Engine::Quaternion::Euler(0.0f, 162.0f, 0.0f));
    auto* model = holder->AddComponent<Pawmark::Components::CharacterModel>();
    Pawmark::Components::CatAppearance(model, Pawmark::Components::CatAppearance::LoadedTables())
        .Apply(Genes(2, 2));
    std::vector<double> times;
    std::vector<double> renderTimes;
    std::vector<double> readTimes;
    size_t bytes = 0;
    // This has the same size as the render target because the bytes read back are loaded into it
    // unchanged: 72 x 128 pixels of four bytes, 36,864 in all. It is created once, so its
    // allocation is not timed.
    auto picture = std::make_shared<Engine::Texture2D>(72, 128);
    for (auto _ : state) {
        const auto start = Clock::now();
        // Nothing waits for GL between this call and the next time stamp. Drawing that is still
        // pending is finished during the readback, so render_ms and readback_ms should be judged
        // together.
        camera->Render();
        const auto rendered = Clock::now();
        picture->LoadRawTextureData(target->ReadPixelsRGBA());
        const auto read = Clock::now();
        const std::vector<uint8_t> png = picture->EncodeToPNG();
        // The total runs from before the render to after the encoding. Encoding has no counter of
        // its own; it is roughly median_ms less render_ms and readback_ms, though medians need not
        // add up exactly.
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        renderTimes.push_back(std::chrono::duration<double>(rendered - start).count() * 1000.0);
        readTimes.push_back(std::chrono::duration<double>(read - rendered).count() * 1000.0);
        bytes = png.size();
        times.push_back(s * 1000.0);
        state.SetIterationTime(s);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.counters["render_ms"] = Median(renderTimes);
    state.counters["readback_ms"] = Median(readTimes);
    // The world's objects are dropped first, while the GL context they were drawn with still
    // exists.
    Engine::World::Reset();
    screen.reset();
}
BENCHMARK(BM_ThumbnailRenderAndEncode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// One frame of the main scene at 540 x 960: the animated cat in its room, the hungry mark playing,
// and the tab screen over it (tab bar, care page, drawer); the world's step and the GL frame, waited for.
void BM_MainSceneFrame(benchmark::State& state) {
    Prepare();
    auto screen = Engine::HeadlessRenderer::Create(540, 960);
    // The text backend and the interface renderer are put in place before Build creates the scene.
    // If FreeType cannot be set up, the current backend stays as it was and the benchmark carries
    // on.
    if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
    Widgets::UIRenderer::Install();
    if (!screen || !Pawmark::Tools::MainScenePreview::Build()) {
        state.SkipWithError("no headless GL, or the main scene did not load");
        return;
    }
    if (auto* effects = Pawmark::Effect::EffectManager::Instance())
        effects->ShowHungryEffect(Engine::GameObject::Find("MainObject"));
    // Ten unmeasured frames keep first-use costs out of the samples.
    for (int i = 0; i < 10; ++i) {
        Engine::World::StepFrames(1, 1.0f / 60.0f);
        screen->RenderFrame();
        screen->Finish();
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine::World::StepFrames(1, 1.0f / 60.0f);
        screen->RenderFrame();
        // GL may queue work and return early, so without this wait the sample would cover little
        // more than submitting the frame.
        screen->Finish();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        times.push_back(s * 1000.0);
        state.SetIterationTime(s);
    }
    state.counters["median_ms"] = Median(times);
    state.counters["draw_calls"] = static_cast<double>(screen->backend().stats().drawCalls);
    state.counters["triangles"] = static_cast<double>(screen->backend().stats().triangles);
    // When the variable holds a path, the picture is written there after the loop, so saving it
    // does not disturb the samples.
    if (const char* picture = std::getenv("PAWMARK_BENCH_PICTURE")) screen->WritePng(picture);
    // Teardown starts with the world, so its objects are gone before the interface renderer, the
    // text backend and finally the GL screen are taken away.
    Engine::World::Reset();
    Widgets::UIRenderer::Uninstall();
    Engine::TextBackend::SetCurrent(nullptr);
    screen.reset();
}
BENCHMARK(BM_MainSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace
