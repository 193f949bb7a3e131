// How request bodies parse as they grow: an object with many members must cost time in proportion to
// its size, or one 64 KiB body could hold a core for long. The engine's parser alone, then the server's
// request reader in front of it. The engine's parser alone, then the server's
// request reader in front of it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/JsonValue.h"
#include "server/common/RequestJson.h"

namespace {

std::string ObjectWithMembers(int64_t count) {
    std::string text = "{";
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += "\"m" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObjectMembers(benchmark::State& state) {
    const std::string text = ObjectWithMembers(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::JsonValue::Parse(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseObjectMembers)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The server's way in: the member scan refuses wide objects before the parser sees them.
void BM_RequestParseObjectMembers(benchmark::State& state) {
    const std::string text = ObjectWithMembers(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(PawmarkServer::RequestJson::Parse(text));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RequestParseObjectMembers)
    ->RangeMultiplier(2)
    ->Range(500, 8000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
