// The main tabs' budgets: a frame of scrolling the care drawer's list of 1,000 cats with their
// thumbnails already stored, and a frame of the tab strip gliding between pages; each is the world's
// step and the GL frame at 540 x 960, waited for. Run from a release build with LP_NUM_THREADS=2 (set
// here unless given).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/gl/HeadlessRenderer.h"
#include "engine/text/TextBackend.h"
#include "engine/text/ft/FreeTypeTextBackend.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/tab/MainTabControlUI.h"
#include "game/interface/tab/MyCatDragWindowPopup.h"
#include "game/interface/tab/TabMover.h"
#include "tools/catsheet/MainScenePreview.h"
#include "widgets/UIRenderer.h"
#include "widgets/UIReuseGrid.h"
#include "widgets/UIScrollView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCats = 1000;
// A brisk flick: 1,800 design pixels a second, about six rows of cards.
constexpr float kScrollPerFrame = 30.0f;

struct Stats {
    double median = 0, p99 = 0, max = 0;
    int over = 0;
};

Stats Summarise(std::vector<double> ms) {
    Stats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    s.max = ms.back();
    s.over = static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 16.7; }));
    return s;
}

void Report(benchmark::State& state, const std::vector<double>& ms) {
    const Stats s = Summarise(ms);
    state.counters["median_ms"] = s.median;
    state.counters["p99_ms"] = s.p99;
    state.counters["max_ms"] = s.max;
    state.counters["frames_over_16_7ms"] = s.over;
    state.counters["frames"] = static_cast<double>(ms.size());
}

// The main scene with its tabs, drawn with real fonts; false without headless GL.
struct Scene {
    std::unique_ptr<Engine::HeadlessRenderer> screen;
    Pawmark::Interface::MainTabControlUI* tabs = nullptr;
    Pawmark::Interface::MyCatDragWindowPopup* drawer = nullptr;
    std::filesystem::path documents;

    bool Build() {
        setenv("LP_NUM_THREADS", "2", 0);
        Pawmark::Tools::MainScenePreview::FreshWorld();
        documents =
            std::filesystem::temp_directory_path() / ("pawmark_tab_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        Engine::Application::SetPersistentDataPath(documents.string());
        screen = Engine::HeadlessRenderer::Create(540, 960);
        if (!screen) return false;
        if (auto text = Engine::FreeTypeTextBackend::Create()) Engine::TextBackend::SetCurrent(text);
        Widgets::UIRenderer::Install();
        if (!Pawmark::Tools::MainScenePreview::Build()) return false;
        Engine::GameObject* tabObject = Engine::GameObject::Find("MainTabControlUI");
        Engine::GameObject* drawerObject = Engine::GameObject::Find("WindowPanel");
        tabs = tabObject ? tabObject->GetComponent<Pawmark::Interface::MainTabControlUI>() : nullptr;
        drawer =
            drawerObject ? drawerObject->GetComponent<Pawmark::Interface::MyCatDragWindowPopup>() : nullptr;
        return tabs && drawer;
    }

    // The world's step alone, for telling the interface's work from the GL frame's.
    std::vector<double> stepTimes;

    void Frame(std::vector<double>* times = nullptr) {
        const auto start = Clock::now();
        Engine::World::StepFrames(1, kFrame);
        if (times)
            stepTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        screen->RenderFrame();
        screen->Finish();
        if (times) times->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    ~Scene() {
        Engine::World::Reset();
        Widgets::UIRenderer::Uninstall();
        Engine::TextBackend::SetCurrent(nullptr);
        screen.reset();
        std::error_code ignored;
        std::filesystem::remove_all(documents, ignored);
    }
};

void AddCats(int count) {
    Pawmark::GameData::PlayerManager* player = Pawmark::GameData::PlayerManager::Instance();
    const Pawmark::GameData::OwnedCat first =
        *player->GetOwnedCatWithSerial(Pawmark::Tools::MainScenePreview::kSerial);
    for (int i = 1; i < count; ++i) {
        Pawmark::GameData::OwnedCat cat = first;
        cat._serial = 2000 + i;
        cat._gen = 1 + i % 7;
        cat._grade = 1 + i % 5;
        cat._acquireCount = i;
        player->SetOwnedCat(cat);
    }
}

// Scrolling the opened drawer's list of 1,000 cats from the top to the bottom, after one pass that
// rendered and stored every thumbnail.
void BM_CareListScroll1000Cats(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no headless GL, or the main scene did not load");
        return;
    }
    AddCats(kCats);
    scene.tabs->UpdateTabPage();
    scene.drawer->OpenPopup();
    for (int i = 0; i < 60; ++i) scene.Frame();
    Engine::GameObject* list = Engine::GameObject::Find("WindowPanel")->FindChild("Window/List");
    auto* view = list->GetComponent<Widgets::UIScrollView>();
    auto* grid = list->GetComponentInChildren<Widgets::UIReuseGrid>();
    const int rows = (kCats + grid->columnCount() - 1) / grid->columnCount();
    const int frames = static_cast<int>(static_cast<float>(rows) * grid->cellHeight() / kScrollPerFrame);
    // The first pass renders each thumbnail as its row comes into view; wait for the last of them.
    for (int i = 0; i < frames; ++i) {
        view->MoveRelative(Engine::Vector3(0, kScrollPerFrame, 0));
        scene.Frame();
    }
    for (int i = 0; i < 600; ++i) scene.Frame();
    view->ResetPosition();
    for (int i = 0; i < 10; ++i) scene.Frame();

    std::vector<double> times;
    for (auto _ : state) {
        view->MoveRelative(Engine::Vector3(0, kScrollPerFrame, 0));
        const auto start = Clock::now();
        scene.Frame(&times);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, times);
    state.counters["step_median_ms"] = Summarise(scene.stepTimes).median;
    state.counters["rows"] = rows;
    if (const char* picture = std::getenv("PAWMARK_BENCH_PICTURE")) scene.screen->WritePng(picture);
}
BENCHMARK(BM_CareListScroll1000Cats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The tab strip gliding between the care page and the breeding page, back and forth.
void BM_TabSwipeFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no headless GL, or the main scene did not load");
        return;
    }
    AddCats(12);
    scene.tabs->UpdateTabPage();
    for (int i = 0; i < 30; ++i) scene.Frame();
    auto* mover =
        Engine::GameObject::Find("MainTabControlUI")->GetComponentInChildren<Pawmark::Interface::TabMover>();
    std::vector<double> times;
    int target = 3;
    for (auto _ : state) {
        if (!mover->moving()) {
            mover->MoveTab(target);
            scene.tabs->UpdateTabState(target);
            target = target == 3 ? 2 : 3;
        }
        const auto start = Clock::now();
        scene.Frame(&times);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, times);
    state.counters["step_median_ms"] = Summarise(scene.stepTimes).median;
}
BENCHMARK(BM_TabSwipeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The same scene and screen with the tab interface switched off: what the room and the cat cost alone,
// for reading the two figures above.
void BM_MainSceneWithoutTabs(benchmark::State& state) {
    Scene scene;
    if (!scene.Build()) {
        state.SkipWithError("no headless GL, or the main scene did not load");
        return;
    }
    Engine::GameObject::Find("MainTabControlUI")->SetActive(false);
    for (int i = 0; i < 30; ++i) scene.Frame();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Frame(&times);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    Report(state, times);
}
BENCHMARK(BM_MainSceneWithoutTabs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
