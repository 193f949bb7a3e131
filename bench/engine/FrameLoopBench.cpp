/*
 * Times one world step over many objects, each with a component that rotates its transform in
 * Update and a coroutine that wakes once a frame.
 */
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

class Spinner : public Engine::Component {
public:
    // Never finishes: it suspends until the next frame, counts one tick and suspends again, so the
    // number of live routines stays constant.
    Engine::Routine Blink() {
        for (;;) {
            co_await Engine::NextFrame();
            ++ticks;
        }
    }
    int ticks = 0;

protected:
    void Update() override { transform().Rotate({0, 1, 0}); }
};

// One frame of a scene with `objects` updating components, each with a running routine.
void BM_FrameStep(benchmark::State& state) {
    Engine::World::Reset();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* s = Engine::GameObject::Create("Cat")->AddComponent<Spinner>();
        s->StartCoroutine(s->Blink());
    }
    for (auto _ : state) Engine::World::Step(1.0f / 60.0f);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    Engine::World::Reset();
}
BENCHMARK(BM_FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
