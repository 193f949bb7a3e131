// What the operator's side costs: counting a request for /metrics (on every request, from every I/O
// thread at once), writing the scrape page, building a key=value request line, and verifying a chain
// offline with every signature (transactions per second tell how long `verify` takes on a big ledger).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/JsonValue.h"
#include "server/common/Protocol.h"
#include "server/crypto/Signing.h"
#include "server/ops/ChainVerifier.h"
#include "server/ops/LogLine.h"
#include "server/ops/Metrics.h"

namespace {

using namespace PawmarkServer;

// The benchmark library runs this function once per thread. The static object is therefore shared
// by all eight, which is the contention being measured, while each thread keeps its own counter.
void BM_MetricsCountRequest(benchmark::State& state) {
    static Metrics metrics;
    int64_t i = 0;
    for (auto _ : state) {
        ++i;
        // In every 16 requests two are logins and one has status 400. Multiples of 16 are also
        // multiples of 8, so the 400s all fall on /login.
        metrics.CountRequest(i % 8 == 0 ? "/login" : "/heart_beat", i % 16 == 0 ? 400 : 200, 0,
                             std::chrono::microseconds(i % 5000));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetricsCountRequest)->Threads(1)->Threads(8);

// Rendering cost depends on what was counted, so the page is filled first. Status repeats every 3
// requests and the third argument every 25, so 1,000 requests cover all 50 pairs of the two.
void BM_MetricsRender(benchmark::State& state) {
    Metrics metrics;
    for (int i = 0; i < 1000; ++i)
        metrics.CountRequest("/login", i % 3 == 0 ? 400 : 200, i % 25, std::chrono::microseconds(i));
    for (auto _ : state) benchmark::DoNotOptimize(metrics.Render({3, 120000, 1798180694, 20000}));
}
BENCHMARK(BM_MetricsRender)->Unit(benchmark::kMicrosecond);

void BM_RequestLogLine(benchmark::State& state) {
    // The line is built from nothing on each pass, so the time includes every field and the final
    // text.
    for (auto _ : state) {
        benchmark::DoNotOptimize(LogLine("request")
                                     .Add("method", "POST")
                                     .Add("path", "/heart_beat")
                                     .Add("user", "cat12345")
                                     .Add("status", 200)
                                     .Add("error", 0)
                                     .Add("us", int64_t{412})
                                     .Text());
    }
}
BENCHMARK(BM_RequestLogLine);

// A chain of blocks of signed snack purchases by a few accounts, hashed and linked as the server makes it.
std::vector<BlockRow> SignedChain(int blocks, int perBlock) {
    // Four accounts sign everything. Block 0 holds one account creation for each of them, whatever
    // perBlock says, and later blocks hold perBlock purchases shared out in turn.
    std::vector<Signing::KeyPair> keys;
    for (int i = 0; i < 4; ++i) keys.push_back(Signing::GenerateKeyPair());
    std::vector<BlockRow> chain;
    std::string previous;
    for (int index = 0; index < blocks; ++index) {
        auto done = Engine::JsonValue::MakeArray();
        for (int t = 0; t < (index == 0 ? static_cast<int>(keys.size()) : perBlock); ++t) {
            const int user = index == 0 ? t : t % static_cast<int>(keys.size());
            const bool create = index == 0;
            // The number n keeps purchase texts distinct: block 2, transaction 5 gives 2005. With
            // more than 1,000 transactions per block the numbers would start to overlap.
            const std::string data =
                create ? "{}" : "{\"count\":1,\"n\":" + std::to_string(index * 1000 + t) + "}";
            auto transaction = Engine::JsonValue::MakeObject();
            transaction.Set("type", static_cast<int32_t>(create ? NetworkProtocolType::CREATE_ACCOUNT
                                                                : NetworkProtocolType::BUY_SNACK));
            transaction.Set("user_id", "user" + std::to_string(user));
            transaction.Set("time", "2026-12-25 06:00:00");
            transaction.Set("data", data);
            transaction.Set("signature", Signing::Sign(keys[user].privateKey, data));
            auto addData = Engine::JsonValue::MakeObject();
            // Only the creation carries the public key; purchases have an empty add_data, so their
            // signatures can be checked only with the key from block 0.
            if (create) addData.Set("publickey", keys[user].publicKey);
            transaction.Set("add_data", std::move(addData));
            done.Add(std::move(transaction));
        }
        auto info = Engine::JsonValue::MakeObject();
        info.Set("index", static_cast<int64_t>(index));
        // Empty for block 0, then the hash of the block before, which is what links the chain.
        info.Set("prev_hash", previous);
        info.Set("time", "2026-12-25 06:00:00");
        info.Set("transation_list", std::move(done));
        info.Set("excepted_transation_list", Engine::JsonValue::MakeArray());
        BlockRow block{index, "", info.ToJson()};
        // The hash is taken over the stored text itself, so the block must not be serialized again
        // or edited after this. It is copied to previous before the block is moved away.
        block.hash = Signing::Hash(block.info);
        previous = block.hash;
        chain.push_back(std::move(block));
    }
    return chain;
}

void BM_VerifyChain(benchmark::State& state) {
    const bool signatures = state.range(0) != 0;
    // The chain is built and signed once, outside the loop, so only verification is timed.
    const std::vector<BlockRow> chain = SignedChain(50, 40);
    size_t transactions = 0;
    for (auto _ : state) {
        // A new verifier for each pass, so nothing learned from the previous pass carries over.
        // Blocks are added in chain order and the report is read after the last one.
        ChainVerifier verifier(signatures);
        for (const auto& block : chain) verifier.Add(block);
        if (!verifier.Report().ok) state.SkipWithError("the chain does not verify");
        // Equals the 1,964 transactions of SignedChain(50, 40): 49 blocks of 40 and the 4
        // creations. Change both together, or the reported rate is wrong.
        transactions += 49 * 40 + 4;
    }
    state.SetItemsProcessed(static_cast<int64_t>(transactions));
}
BENCHMARK(BM_VerifyChain)->Arg(0)->Arg(1)->ArgNames({"signatures"})->Unit(benchmark::kMillisecond);

}  // namespace
