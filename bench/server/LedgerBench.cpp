// How fast the one block maker decides transactions, and how fast a heartbeat is answered.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/common/Protocol.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "server/ledger/Ledger.h"
#include "server/rules/TableEconomy.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace PawmarkServer;
using Pawmark::Network::NetworkGenerator;

// A ledger on a fresh database with a few accounts.
struct BenchLedger {
    // Leaves the ledger open with ten accounts already in a block, so the benchmarks can submit
    // purchases at once. The economy is loaded in the initializer list because the ledger is
    // constructed with it.
    BenchLedger() : economy(PAWMARK_RESOURCE_ROOT) {
        // mkdtemp writes the unique name over the X characters, so it needs a writable string;
        // each fixture gets its own directory.
        std::string pattern = (std::filesystem::temp_directory_path() / "pawmark-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        config.dataDir = dir;
        config.seed = 3;
        config.hashCheckProbability = 0;
        store = std::make_unique<SqliteStore>(dir + "/ledger.db");
        ledger = std::make_unique<Ledger>(*store, economy, config);
        ledger->Open();
        for (int i = 0; i < 10; ++i) {
            const auto keys = Signing::GenerateKeyPair();
            players.push_back({"bench" + std::to_string(i), keys.privateKey, keys.publicKey});
            JournalEntry entry;
            entry.type = static_cast<int32_t>(NetworkProtocolType::CREATE_ACCOUNT);
            entry.userId = players.back().id;
            // The data is stored before it is signed, and the signature is made over that same
            // string. Changing the data afterwards would leave the two out of step.
            entry.data =
                NetworkGenerator::GetSignedData(NetworkGenerator::MakeCreateAccoundData(entry.userId));
            entry.signature = Signing::Sign(keys.privateKey, entry.data);
            entry.publicKey = keys.publicKey;
            entry.time = NowSeconds();
            ledger->Submit(entry);
        }
        // Closes the account entries into their own block, apart from the purchases that follow.
        ledger->MakeBlock();
    }
    // The order matters: the ledger was built on the store, so it goes first, and the store
    // releases its database before the directory is deleted.
    ~BenchLedger() {
        ledger.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Spreads purchases over the players in turn, starting again from the first on each call: 20
    // purchases give each of the ten players two, while a count of 1 uses only the first player.
    void SubmitSnacks(int count) {
        for (int i = 0; i < count; ++i) {
            const Player& player = players[static_cast<size_t>(i) % players.size()];
            JournalEntry entry;
            entry.type = static_cast<int32_t>(NetworkProtocolType::BUY_SNACK);
            entry.userId = player.id;
            entry.data = NetworkGenerator::GetSignedData(NetworkGenerator::MakeBuySnack(1));
            entry.signature = Signing::Sign(player.privateKey, entry.data);
            // The key the request was verified with on arrival: the block checks it, not the signature.
            entry.publicKey = player.publicKey;
            entry.time = NowSeconds();
            ledger->Submit(entry);
        }
    }

    struct Player {
        std::string id, privateKey, publicKey;
    };
    // Members are constructed in this order and destroyed in reverse, so keep config, economy and
    // store above the ledger that is built from them.
    std::string dir;
    ServerConfig config;
    TableEconomy economy;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<Ledger> ledger;
    std::vector<Player> players;
};

// The time covers building and signing the purchase as well as submitting it. No block is made in
// the loop, so submitted entries pile up until the fixture is destroyed.
void BM_JournalAppend(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    BenchLedger bench;
    for (auto _ : state) bench.SubmitSnacks(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JournalAppend)->Unit(benchmark::kMicrosecond);

void BM_MakeBlock(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    BenchLedger bench;
    const int transactions = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each block needs fresh entries, and signing them would swamp a small block's time, so
        // they are prepared with the timer paused.
        state.PauseTiming();
        bench.SubmitSnacks(transactions);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.ledger->MakeBlock());
    }
    state.SetItemsProcessed(state.iterations() * transactions);
}
BENCHMARK(BM_MakeBlock)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// Builds a history of 60 blocks with 20 purchases each, 1,200 in all, before timing starts. The
// loop only asks for replies and adds no blocks, so each pass puts the same question to the same
// ledger.
void BM_HeartbeatPage(benchmark::State& state) {
    Engine::Debug::SetQuiet(true);
    BenchLedger bench;
    for (int i = 0; i < 60; ++i) {
        bench.SubmitSnacks(20);
        bench.ledger->MakeBlock();
    }
    // Takes the hash from the first row LoadBlocks returns, once, to keep the store read out of
    // the timing.
    const std::string from = bench.store->LoadBlocks().front().hash;
    for (auto _ : state) benchmark::DoNotOptimize(bench.ledger->HeartbeatReply(from, ""));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeartbeatPage)->Unit(benchmark::kMicrosecond);

}  // namespace
