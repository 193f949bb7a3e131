// The CPU side of particles per frame: one simulation step of a looping system at its cap and the
// camera-facing quads rebuilt for it, for the reference frame's 50 and for a heavy 1000.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace {

using namespace Engine;

void BM_ParticleStepAndQuads(benchmark::State& state) {
    World::Reset();
    ParticleRegistration::RegisterAll();
    const int count = static_cast<int>(state.range(0));
    auto* object = GameObject::Create("Sparkles");
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->useAutoRandomSeed = false;
    ps->maxParticles = count;
    ps->rateOverTime = static_cast<float>(count);  // one lifetime's worth per second
    ps->startLifetime = MinMaxFloat(0.5f, 1.5f);
    ps->startSpeed = MinMaxFloat(0.5f, 1.5f);
    ps->gravityModifier = 0.2f;
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->colorOverLifetime.keys = {{0.0f, Color::white()}, {1.0f, Color(1, 1, 1, 0)}};
    ps->sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    ps->Simulate(2.0f);
    ps->Play();  // Simulate leaves it paused
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    for (auto _ : state) {
        ps->Step(1.0f / 60.0f);
        renderer->BuildMesh(Vector3::right(), Vector3::up());
        benchmark::DoNotOptimize(renderer->meshToDraw());
    }
    state.counters["particles"] = ps->particleCount();
    World::Reset();
}
BENCHMARK(BM_ParticleStepAndQuads)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
