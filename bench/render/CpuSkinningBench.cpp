// Skinning a mesh's vertices on the CPU, as the GL backend does once per renderer and pose: the cat's
// body is 4,208 vertices on 30 bones, four weights each.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/CpuSkinning.h"

namespace {

using Engine::CpuSkinning;

void BM_CpuSkinning(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const uint16_t bones = 30;
    std::vector<Engine::Matrix4x4> palette;
    for (uint16_t b = 0; b < bones; ++b)
        palette.push_back(Engine::Matrix4x4::TRS(
            {0.1f * b, 0.02f * b, 0}, Engine::Quaternion::Euler(3.0f * b, 5.0f * b, 0), {1, 1, 1}));
    std::vector<CpuSkinning::BindVertex> in(count);
    for (size_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        in[i] = {{f, 1 - f, 0.5f * f},
                 {0, 1, 0},
                 {static_cast<uint16_t>(i % bones), static_cast<uint16_t>((i + 7) % bones),
                  static_cast<uint16_t>((i + 13) % bones), static_cast<uint16_t>((i + 21) % bones)},
                 {0.4f, 0.3f, 0.2f, 0.1f}};
    }
    std::vector<CpuSkinning::PosedVertex> out(count);
    for (auto _ : state) {
        CpuSkinning::Skin(in.data(), count, palette, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_CpuSkinning)->Arg(4208)->Unit(benchmark::kMicrosecond);

}  // namespace
