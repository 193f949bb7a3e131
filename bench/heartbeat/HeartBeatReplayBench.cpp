/*
 * Times the processing of a heartbeat reply, a list of blocks that hold accepted and refused
 * transactions. A synthetic reply is generated as text, and a fresh world is set up with a
 * processor and a named player. One benchmark parses the text beforehand and times only the
 * replay, while the other parses it anew in each iteration. The player name set in the world must
 * equal the one written into the reply, or no transaction would count as the player's own.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkManager.h"
#include "game/processor/HeartBeatProcessor.h"

namespace {

using Engine::JsonValue;

// A reply of `blocks` blocks of `perBlock` transactions each, one in ten refused. Every `ownEvery`-th
// transaction is the player's own; the rest are other players' (the usual content of a block).
std::string MakeReply(int64_t blocks, int64_t perBlock, int64_t ownEvery) {
    // The operations that have a result applier, so every transaction goes through the table.
    static constexpr int32_t kTypes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20};
    JsonValue reply = JsonValue::MakeObject();
    reply.Set("last_block_hash", "0f3c9a");
    JsonValue list = JsonValue::MakeArray();
    int64_t n = 0;
    for (int64_t b = 0; b < blocks; ++b) {
        JsonValue done = JsonValue::MakeArray();
        JsonValue refused = JsonValue::MakeArray();
        for (int64_t t = 0; t < perBlock; ++t, ++n) {
            JsonValue transaction = JsonValue::MakeObject();
            // The counter n runs on across blocks. There are 17 types, and 17 shares no factor
            // with 10 or 20, so over a long reply each type turns up among both the refused
            // transactions and the player's own.
            const int32_t type = kTypes[n % std::size(kTypes)];
            transaction.Set("type", type);
            // With ownEvery at 20, transactions 0, 20, 40 and so on belong to the player; with 1,
            // all of them do. It must not be 0, as it is used as a divisor.
            transaction.Set("user_id",
                            n % ownEvery == 0 ? std::string("tabby01") : "player" + std::to_string(n % 997));
            JsonValue addData = JsonValue::MakeObject();
            addData.Set("target_user_id", "player" + std::to_string((n + 1) % 997));
            addData.Set("target_cat_serial_index", static_cast<int32_t>(n));
            transaction.Set("add_data", addData);
            (n % 10 == 9 ? refused : done).Add(transaction);
        }
        JsonValue block = JsonValue::MakeObject();
        block.Set("transation_list", done);
        block.Set("excepted_transation_list", refused);
        list.Add(block);
    }
    reply.Set("block_list", list);
    return reply.ToJson();
}

// Clears the world and the state of the three managers before asking for their instances, so
// nothing carries over from an earlier benchmark. Logging is quietened first, to keep message
// output out of the timings.
Pawmark::Processor::HeartBeatProcessor* MakeWorld() {
    Engine::Debug::SetQuiet(true);
    Engine::World::Reset();
    Pawmark::Interface::InterfaceManager::ResetInstanceState();
    Pawmark::Network::NetworkManager::ResetInstanceState();
    Pawmark::GameData::PlayerManager::ResetInstanceState();
    Engine::Application::SetRunning(true);
    Pawmark::GameData::PlayerManager::Instance()->SetPlayerName("tabby01");
    Pawmark::Network::NetworkManager::Instance()->SetDebugMode(false);
    return Engine::GameObject::Create("HeartBeatProcessor")
        ->AddComponent<Pawmark::Processor::HeartBeatProcessor>();
}

// Replay of an already parsed reply.
void BM_HeartBeatReplay(benchmark::State& state) {
    auto* heartBeat = MakeWorld();
    const int64_t blocks = state.range(0);
    const int64_t perBlock = state.range(1);
    // Parsed once and kept constant, so the loop replays the same blocks each time and measures no
    // parsing.
    const JsonValue reply = JsonValue::Parse(MakeReply(blocks, perBlock, state.range(2))).value();
    for (auto _ : state) {
        heartBeat->ParsingHeartBeat(reply);
        benchmark::DoNotOptimize(heartBeat->BlockHash());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * blocks * perBlock);
    Engine::World::Reset();
}
// The arguments are blocks, transactions per block and ownEvery. The first and last sets both
// replay 5,000 transactions and differ only in the player's share, which shows the extra cost of
// own transactions; the middle one replays 20,000 in smaller blocks.
BENCHMARK(BM_HeartBeatReplay)
    ->Args({100, 50, 20})
    ->Args({1000, 20, 20})
    ->Args({100, 50, 1})
    ->Unit(benchmark::kMicrosecond);

// The reply text parsed and replayed, as a heartbeat reply is handled.
void BM_HeartBeatParseAndReplay(benchmark::State& state) {
    auto* heartBeat = MakeWorld();
    const int64_t blocks = state.range(0);
    const int64_t perBlock = state.range(1);
    const std::string text = MakeReply(blocks, perBlock, 20);
    for (auto _ : state) {
        std::optional<JsonValue> reply = JsonValue::Parse(text);
        heartBeat->ParsingHeartBeat(*reply);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * blocks * perBlock);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    Engine::World::Reset();
}
BENCHMARK(BM_HeartBeatParseAndReplay)->Args({100, 50})->Unit(benchmark::kMicrosecond);

}  // namespace
