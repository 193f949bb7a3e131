/*
 * Times the JSON work around a network exchange: merging an envelope with a payload, parsing a
 * reply and reading its records through typed getters. The large cases share one generated market
 * reply whose size comes from the benchmark argument, and the small one builds a cat action
 * request the way the network code does. Inputs are prepared before the loops, so the figures
 * leave out generating the market list.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/JsonValue.h"
#include "game/helper/JsonHelper.h"
#include "game/network/NetworkGenerator.h"

namespace {

using Engine::JsonValue;
using Pawmark::Helper::JsonHelper;

// A market list reply shaped like the server's: "result", then "cat_list" with `count` cat records.
JsonValue MakeMarketReply(int count) {
    JsonValue reply = JsonValue::MakeObject();
    reply.Set("result", JsonValue::MakeObject());
    JsonValue list = JsonValue::MakeArray();
    for (int i = 0; i < count; ++i) {
        JsonValue cat = JsonValue::MakeObject();
        // The braces fix the integer type passed to Set and reject narrowing at compile time, so
        // the stored kind does not depend on the type of an expression.
        cat.Set("cat_serial_index", int32_t{i});
        cat.Set("generation", int32_t{i % 9});
        cat.Set("genes", "3|12|1|4|2|7|0|0|5|5|3|11|0");
        cat.Set("owner_user_id", "user" + std::to_string(i % 50));
        cat.Set("last_feed_time", "2026-12-23 03:15:07");
        cat.Set("cooltime_index", int32_t{i % 5});
        // Prices start at 10^12, too large for 32 bits, which is why the reading benchmark fetches
        // them with GetLong and not GetInt.
        cat.Set("price", uint64_t{1'000'000'000'000ULL + static_cast<uint64_t>(i)});
        cat.Set("expired_date", "2026-12-30 03:15:07");
        cat.Set("satiety", int32_t{i % 25});
        JsonValue parents = JsonValue::MakeArray();
        // Cat 3 gets parents 6 and 7, so every record carries a two-element nested array next to
        // an empty one.
        parents.Add(int32_t{i * 2});
        parents.Add(int32_t{i * 2 + 1});
        cat.Set("parents", parents);
        cat.Set("children", JsonValue::MakeArray());
        list.Add(std::move(cat));
    }
    reply.Set("cat_list", std::move(list));
    return reply;
}

// The envelope stays small while the reply grows from 100 to 10,000 cats. Items are counted in
// cats, so a steady item rate means the merge time rises in step with the reply.
void BM_MergeDataEnvelopeWithLargeReply(benchmark::State& state) {
    const JsonValue reply = MakeMarketReply(static_cast<int>(state.range(0)));
    const JsonValue envelope = Pawmark::Network::NetworkGenerator::MakeGetDataRequest("player1");
    for (auto _ : state) {
        auto merged = JsonHelper::MergeData(envelope, reply);
        benchmark::DoNotOptimize(merged);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeDataEnvelopeWithLargeReply)->Arg(100)->Arg(1000)->Arg(10000);

void BM_MergeDataSmallRequest(benchmark::State& state) {
    using Pawmark::Network::NetworkGenerator;
    const JsonValue data = NetworkGenerator::MakeCatActionData(7);
    for (auto _ : state) {
        // Both the building of the request and the merge are timed; only the action data is made
        // beforehand.
        auto body =
            NetworkGenerator::MergeResponseData(NetworkGenerator::MakeGameRequest("player1", data, "sig"),
                                                Pawmark::Common::NetworkProtocolType::CAT_FEED);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_MergeDataSmallRequest);

void BM_ParseLargeReply(benchmark::State& state) {
    const std::string text = MakeMarketReply(static_cast<int>(state.range(0))).ToJson();
    for (auto _ : state) {
        auto parsed = JsonHelper::ToObject(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseLargeReply)->Arg(1000);

// Reads every member of every cat record through the typed getters, as a list handler does.
void BM_JsonHelperReadsOverLargeReply(benchmark::State& state) {
    const JsonValue reply = MakeMarketReply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Adding every value and string length into one sum that is handed to DoNotOptimize keeps
        // the compiler from dropping the reads.
        int64_t sum = 0;
        const JsonValue& list = reply["cat_list"];
        for (const JsonValue& cat : list.Elements()) {
            sum += JsonHelper::GetInt(cat, "cat_serial_index", 0);
            sum += JsonHelper::GetInt(cat, "generation", 0);
            sum += static_cast<int64_t>(JsonHelper::GetString(cat, "genes", "").size());
            sum += static_cast<int64_t>(JsonHelper::GetString(cat, "owner_user_id", "").size());
            sum += static_cast<int64_t>(JsonHelper::GetString(cat, "last_feed_time", "").size());
            sum += JsonHelper::GetInt(cat, "cooltime_index", 0);
            sum += JsonHelper::GetLong(cat, "price", 0);
            sum += static_cast<int64_t>(JsonHelper::GetString(cat, "expired_date", "").size());
            sum += JsonHelper::GetInt(cat, "satiety", 0);
            // No record has this member, so each cat also costs one failed lookup that ends in the
            // default of 1.
            sum += JsonHelper::GetInt(cat, "missing", 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JsonHelperReadsOverLargeReply)->Arg(1000)->Arg(10000);

}  // namespace
