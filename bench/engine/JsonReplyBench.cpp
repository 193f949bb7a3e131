/*
 * Times reading and writing JSON text with the engine's own value type. One generated market list
 * serves both directions: it is parsed from text in one benchmark and written back to text in
 * another, with the building of the input kept outside the timed loops. A third benchmark parses a
 * single flat object at several sizes to show how the cost grows with its member count.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/JsonValue.h"

namespace {

// A market-list reply of the size the game receives: `cats` cat records with the usual members.
std::string MakeReply(int cats) {
    Engine::JsonValue list = Engine::JsonValue::MakeArray();
    for (int i = 0; i < cats; ++i) {
        Engine::JsonValue cat = Engine::JsonValue::MakeObject();
        // Starts at 10^12, beyond the 32-bit range, so the reader has to handle 64-bit integers.
        cat.Set("serial_index", static_cast<int64_t>(1'000'000'000'000LL + i));
        cat.Set("user_id", "owner" + std::to_string(i % 97));
        cat.Set("generation", i % 12);
        cat.Set("gene", "3|12|7|1|0|22|5|9|14|2|6|1|" + std::to_string(i % 30));
        cat.Set("satiety", i % 101);
        cat.Set("price", static_cast<uint64_t>(150 + i));
        cat.Set("is_crossbreed", i % 3 == 0);
        cat.Set("growth_ratio", 0.25 * (i % 5));
        cat.Set("last_feed_time", "2026-12-23 03:00:00");
        cat.Set("name", "냥이 " + std::to_string(i));
        list.Add(std::move(cat));
    }
    Engine::JsonValue reply = Engine::JsonValue::MakeObject();
    reply.Set("result", 0);
    reply.Set("cat_list", std::move(list));
    return reply.ToJson();
}

void BM_ParseReply(benchmark::State& state) {
    std::string text = MakeReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = Engine::JsonValue::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseReply)->Arg(2000)->Unit(benchmark::kMillisecond);

// One object with many members: reading time grows linearly with the member count (the repeated-name
// check is an index lookup past the first few members).
void BM_ParseWideObject(benchmark::State& state) {
    std::string text = "{";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Each member was written with a comma after it, so the last comma is overwritten by the
    // closing brace: two members give {"member0":0,"member1":1}.
    text.back() = '}';
    for (auto _ : state) {
        auto parsed = Engine::JsonValue::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    // The member count is the N against which the library fits the growth curve requested by
    // Complexity below.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseWideObject)
    ->RangeMultiplier(4)
    ->Range(1000, 16000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_WriteReply(benchmark::State& state) {
    auto value = Engine::JsonValue::Parse(MakeReply(static_cast<int>(state.range(0))));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = value->ToJson();
        // The value does not change between iterations, so the length of the last text stands for
        // all of them in the byte rate.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteReply)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
