/*
 * Times three stages of using a cat model: importing its file, creating an instance from the
 * loaded asset and advancing its animators. Each benchmark calls Prepare itself, so any of them
 * can be run alone with a filter. Importing goes straight to the importer with a resolved path,
 * while the other two load the asset through Resources once, before timing.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/model/GltfImporter.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelRegistration.h"

// The game's short-fur cat (about 8,000 triangles, 40 bones, 10 clips) and its controller: reading
// the file, making an instance, and one animator step per frame.
namespace {

const std::string kCat = "Prefabs/Characters/Cat_Fur_01";

void Prepare() {
    Engine::ModelRegistration::RegisterAll();
    Engine::Resources::SetRoot(PAWMARK_BENCH_RESOURCE_ROOT);
}

void BM_ImportCatModel(benchmark::State& state) {
    Prepare();
    std::string file = Engine::Resources::ResolvePath(kCat, {".glb"});
    for (auto _ : state) benchmark::DoNotOptimize(Engine::GltfImporter::ImportFile(file));
}
BENCHMARK(BM_ImportCatModel)->Unit(benchmark::kMillisecond);

void BM_InstantiateCat(benchmark::State& state) {
    Prepare();
    auto model = Engine::Resources::Load<Engine::ModelAsset>(kCat);
    if (!model) {
        state.SkipWithError("no cat model");
        return;
    }
    for (auto _ : state) {
        Engine::GameObject* cat = model->Instantiate();
        // Resetting the world is left out of the time but done every iteration, so instances do
        // not pile up. After it only the pointer's value is used; the object must not be accessed.
        state.PauseTiming();
        Engine::World::Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cat);
    }
}
BENCHMARK(BM_InstantiateCat)->Unit(benchmark::kMicrosecond);

// One frame of animation for `range(0)` cats, half of them cross-fading.
void BM_AnimateCats(benchmark::State& state) {
    Prepare();
    auto model = Engine::Resources::Load<Engine::ModelAsset>(kCat);
    auto controller = Engine::Resources::Load<Engine::AnimatorController>("Characters/Animators/CatType01");
    if (!model || !controller) {
        state.SkipWithError("no cat model or controller");
        return;
    }
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto* animator = model->Instantiate()->AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        // Odd-numbered cats start a fade so long that it is still running when the benchmark ends.
        // A single cat therefore has no fade, while ten cats include five.
        if (i % 2) animator->CrossFade("Stretch", 1e6f);
        animators.push_back(animator);
    }
    // The animators are advanced directly, without a world step, so only animation work is
    // measured.
    for (auto _ : state)
        for (Engine::Animator* a : animators) a->Evaluate(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::World::Reset();
}
BENCHMARK(BM_AnimateCats)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
