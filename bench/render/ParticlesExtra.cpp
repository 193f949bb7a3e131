// The reference frame's particles: 50 soft additive sparkles around the model, a looping effect at
// its cap, their camera-facing quads rebuilt and streamed every frame as in the game; and the model
// frame with only them added, to show what they cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/render/ReferenceFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/render/gl/HeadlessRenderer.h"

namespace {

using namespace Engine;

// A white disc whose alpha falls off towards the rim.
std::shared_ptr<Texture2D> SoftDot() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            texture->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * a * 255)));
        }
    texture->Apply();
    return texture;
}

void BuildSparkles() {
    ParticleRegistration::RegisterAll();
    auto* object = GameObject::Create("Sparkles");
    object->transform().SetPosition({0, 0.2f, -0.6f});
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 1;
    ps->looping = true;
    ps->duration = 2.0f;
    ps->maxParticles = 50;
    ps->rateOverTime = 40.0f;
    ps->startLifetime = 1000.0f;  // held at the cap, so every timed frame draws exactly 50
    ps->startSpeed = 0.0f;
    ps->startSize = MinMaxFloat(0.2f, 0.45f);
    ps->startRotation = MinMaxFloat(0.0f, 360.0f);
    ps->startColor = MinMaxColor(Color(1.0f, 0.85f, 0.5f, 0.8f), Color(1.0f, 0.6f, 0.7f, 0.8f));
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->shapeRadius = 1.4f;
    ps->Simulate(2.0f);
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    renderer->blend = BlendMode::Additive;
    renderer->texture = SoftDot();
}

const bool added = RenderBench::ReferenceFrame::AddExtra("particles", BuildSparkles);

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The model frame with only the sparkles added (no other area's extras): what the particles cost.
void BM_ReferenceFrameModelAndParticles(benchmark::State& state) {
    auto screen = RenderBench::ReferenceFrame::MakeScreen();
    if (!screen) {
        state.SkipWithError("no headless GL");
        return;
    }
    auto bones = RenderBench::ReferenceFrame::BuildModelScene(false);
    BuildSparkles();
    for (int warm = 0; warm < 10; ++warm) {
        screen->RenderFrame();
        screen->context().ReadPixels();
    }
    std::vector<double> frames;
    float t = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RenderBench::ReferenceFrame::Pose(bones, t += 1.0f / 60.0f);
        screen->RenderFrame();
        benchmark::DoNotOptimize(screen->context().ReadPixels());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        frames.push_back(s * 1000.0);
    }
    state.counters["median_ms"] = Median(frames);
    state.counters["draw_calls"] = static_cast<double>(screen->backend().stats().drawCalls);
    World::Reset();
}
BENCHMARK(BM_ReferenceFrameModelAndParticles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
