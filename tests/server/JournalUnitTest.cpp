// The pending journal in its own file, the nonce memory, the freshness members, the key cache and the
// chain in memory, without a server.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "engine/base/JsonValue.h"
#include "game/network/NetworkGenerator.h"
#include "server/common/DateText.h"
#include "server/config/ServerConfig.h"
#include "server/crypto/Signing.h"
#include "server/ledger/Chain.h"
#include "server/ledger/KeyCache.h"
#include "server/ledger/Ledger.h"
#include "server/ledger/ReplayGuard.h"
#include "server/ops/ChainVerifier.h"
#include "server/rules/OperationShape.h"
#include "server/rules/TableEconomy.h"
#include "server/store/SqliteStore.h"
#include "tests/server/ServerHarness.h"

namespace PawmarkServerTest {
namespace {

using PawmarkServer::JournalEntry;
using PawmarkServer::ReplayGuard;
using PawmarkServer::SqliteStore;

JournalEntry Entry(const std::string& userId, const std::string& data) {
    JournalEntry entry;
    entry.type = 9;
    entry.userId = userId;
    entry.time = 100;
    entry.data = data;
    entry.signature = "sig";
    return entry;
}

std::vector<std::string> PendingData(SqliteStore& store) {
    auto tx = store.BeginRead();
    std::vector<std::string> data;
    for (const auto& entry : tx->PendingJournal(100)) data.push_back(entry.data);
    return data;
}

TEST(Journal, ABlockTakesEntriesInItsOwnCommitAndAReopenedStoreKeepsTheRest) {
    TempDir temp;
    const std::string path = temp.Path() + "/ledger.db";
    {
        SqliteStore store(path);
        const auto a = Entry("ab12", "a"), b = Entry("ab12", "b"), c = Entry("ab12", "c");
        store.AppendJournal({&a, &b});
        store.AppendJournal({&c});
        {
            auto tx = store.BeginWrite();
            const auto pending = tx->PendingJournal(2);
            ASSERT_EQ(pending.size(), 2u);
            tx->DeleteJournalUpTo(pending.back().seq);
            // Not committed yet: the journal still offers everything.
            EXPECT_EQ(PendingData(store), (std::vector<std::string>{"a", "b", "c"}));
            tx->Commit();
        }
        EXPECT_EQ(store.PendingCount(), 1u);
        // A block abandoned before its commit takes nothing.
        auto abandoned = store.BeginWrite();
        abandoned->DeleteJournalUpTo(abandoned->PendingJournal(1).back().seq);
    }
    SqliteStore reopened(path);
    EXPECT_EQ(PendingData(reopened), (std::vector<std::string>{"c"}));
    // New entries number on past the ones taken, so none of them counts as taken already.
    const auto d = Entry("ab12", "d");
    reopened.AppendJournal({&d});
    EXPECT_EQ(PendingData(reopened), (std::vector<std::string>{"c", "d"}));
}

TEST(Journal, EntriesOfTheStateDatabaseMoveToTheJournalFile) {
    TempDir temp;
    const std::string path = temp.Path() + "/ledger.db";
    { SqliteStore store(path); }
    // A journal row as an earlier version kept it, next to the game state.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO journal (seq, type, user_id, time, data, signature, public_key) "
                           "VALUES (7, 9, 'ab12', 100, 'old', 'sig', '')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    for (int open = 0; open < 2; ++open) {
        SqliteStore store(path);
        EXPECT_EQ(PendingData(store), (std::vector<std::string>{"old"})) << open;
    }
}

TEST(Replays, NoncesAreSingleUsePerAccountWithinTheWindow) {
    ReplayGuard guard(600);
    const int64_t now = 1'000'000;
    const std::string nonce = "AAAAAAAAAAAAAAAAAAAAAA==";
    EXPECT_EQ(guard.Admit("ab12", nonce, now, now), ReplayGuard::Verdict::Fresh);
    EXPECT_EQ(guard.Admit("ab12", nonce, now, now + 1), ReplayGuard::Verdict::Replayed);
    EXPECT_EQ(guard.Admit("cd34", nonce, now, now), ReplayGuard::Verdict::Fresh);
    // The account name and the nonce cannot trade characters to meet another pair.
    EXPECT_EQ(guard.Admit("ab1", "2" + nonce.substr(1), now, now), ReplayGuard::Verdict::Fresh);
    EXPECT_EQ(guard.Admit("ab12", "B" + nonce.substr(1), now - 600, now), ReplayGuard::Verdict::Fresh);
    EXPECT_EQ(guard.Admit("ab12", "C" + nonce.substr(1), now - 601, now), ReplayGuard::Verdict::Stale);
    EXPECT_EQ(guard.Admit("ab12", "D" + nonce.substr(1), now + 601, now), ReplayGuard::Verdict::Stale);
    EXPECT_EQ(guard.Size(now), 4u);
    // Once its time has left the window a nonce is forgotten: it would be stale anyway.
    EXPECT_EQ(guard.Admit("ef56", "E" + nonce.substr(1), now + 700, now + 1300), ReplayGuard::Verdict::Fresh);
    EXPECT_EQ(guard.Size(now + 1300), 1u);
    guard.Remember("ab12", "F" + nonce.substr(1), now + 1300, now + 1300);
    guard.Remember("ab12", "G" + nonce.substr(1), now, now + 1300);  // too old to keep
    EXPECT_EQ(guard.Size(now + 1300), 2u);
    EXPECT_EQ(guard.Admit("ab12", "F" + nonce.substr(1), now + 1300, now + 1300),
              ReplayGuard::Verdict::Replayed);
}

TEST(Replays, FreshnessMembersMustBeOfTheirForm) {
    using PawmarkServer::OperationShape;
    struct Case {
        std::string data;
        bool valid;
    };
    const std::vector<Case> cases = {
        {R"({"count":1,"nonce":"AAAAAAAAAAAAAAAAAAAAAA==","time":"2026-12-25 05:00:00"})", true},
        {R"({"count":1,"time":"2026-12-25 05:00:00"})", false},
        {R"({"count":1,"nonce":"AAAAAAAAAAAAAAAAAAAAAA=="})", false},
        {R"({"nonce":"AAAAAAAAAAAAAAAAAAAAA===","time":"2026-12-25 05:00:00"})", false},
        {R"({"nonce":"AAAAAAAAAAAAAAAAAAAA!A==","time":"2026-12-25 05:00:00"})", false},
        {R"({"nonce":"AAAAAAAAAAAAAAAAAAAAAA==","time":"2026-12-25T05:00:00"})", false},
        {R"({"nonce":"AAAAAAAAAAAAAAAAAAAAAA==","time":"2026-02-30 05:00:00"})", false},
        {R"({"nonce":7,"time":"2026-12-25 05:00:00"})", false},
    };
    for (const auto& test : cases) {
        const auto freshness = OperationShape::Freshness(*JsonValue::Parse(test.data));
        EXPECT_EQ(freshness.has_value(), test.valid) << test.data;
    }
    const auto read = OperationShape::Freshness(*JsonValue::Parse(cases[0].data));
    EXPECT_EQ(read->time, *PawmarkServer::ParseDateText("2026-12-25 05:00:00"));
    EXPECT_EQ(PawmarkServer::FormatDateText(read->time), "2026-12-25 05:00:00");
    // The purchase is single-use by its store receipt, account creation by its user id; and the
    // server asks for fresh data exactly where the client adds it.
    EXPECT_TRUE(OperationShape::NeedsFreshness(NetworkProtocolType::BUY_SNACK));
    EXPECT_FALSE(OperationShape::NeedsFreshness(NetworkProtocolType::CASH_VERIFY));
    EXPECT_FALSE(OperationShape::NeedsFreshness(NetworkProtocolType::CREATE_ACCOUNT));
    EXPECT_FALSE(OperationShape::NeedsFreshness(NetworkProtocolType::LOGIN));
    for (int32_t number = 0; number <= 28; ++number) {
        const auto operation = NetworkProtocolType{number};
        EXPECT_EQ(OperationShape::NeedsFreshness(operation),
                  Pawmark::Network::NetworkGenerator::IsSingleUse(operation))
            << number;
    }
}

TEST(Keys, ALookupThatRacedABlockKeepsNoOldKey) {
    PawmarkServer::KeyCache keys;
    keys.Put("ab12", "old", keys.Version());
    EXPECT_EQ(keys.Find("ab12"), "old");
    // A request reads the database, then a block deletes the account before the request stores it.
    const uint64_t readAt = keys.Version();
    keys.Forget("ab12");
    keys.Put("ab12", "old", readAt);
    EXPECT_FALSE(keys.Find("ab12").has_value());
    keys.Put("ab12", "new", keys.Version());
    EXPECT_EQ(keys.Find("ab12"), "new");

    PawmarkServer::KeyCache small(2);
    for (const char* id : {"aaaa", "bbbb", "cccc"}) small.Put(id, id, small.Version());
    EXPECT_EQ(small.Find("cccc"), "cccc");
    EXPECT_FALSE(small.Find("aaaa").has_value());
}

TEST(Chain, AReadTransactionSeesOneBlockAndALoginWaitsForTheChainToHoldIt) {
    TempDir temp;
    SqliteStore store(temp.Path() + "/ledger.db");
    auto commitBlock = [&](int64_t index, const std::string& hash) {
        auto tx = store.BeginWrite();
        tx->AppendBlock({index, hash, R"({"index":)" + std::to_string(index) + "}"});
        tx->Commit();
    };
    commitBlock(0, "h0");
    // The newest hash read first names the state every later read of that transaction sees.
    auto reader = store.BeginRead();
    EXPECT_EQ(reader->NewestBlockHash(), "h0");
    commitBlock(1, "h1");
    EXPECT_EQ(reader->NewestBlockHash(), "h0");
    EXPECT_EQ(store.BeginRead()->NewestBlockHash(), "h1");

    PawmarkServer::Chain chain;
    chain.Load({{0, "h0", R"({"index":0})"}});
    EXPECT_TRUE(chain.WaitFor("h0", std::chrono::milliseconds(0)));
    EXPECT_TRUE(chain.WaitFor("", std::chrono::milliseconds(0)));
    EXPECT_FALSE(chain.WaitFor("h1", std::chrono::milliseconds(20)));
    // Committed a moment before the chain takes it: the waiter wakes when it arrives.
    std::thread maker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const PawmarkServer::BlockRow block{1, "h1", R"({"index":1,"prev_hash":"h0"})"};
        std::string sent = PawmarkServer::Chain::SentForm(block);
        auto lock = chain.WriteLock();
        chain.Append(block, std::move(sent));
    });
    EXPECT_TRUE(chain.WaitFor("h1", std::chrono::seconds(5)));
    maker.join();
    // The chain keeps the sent form only and gives the hashed text back exactly.
    auto lock = chain.ReadLock();
    EXPECT_EQ(*chain.KeptSentAt(1), R"({"index":1,"prev_hash":"h0","hash":"h1"})");
    EXPECT_EQ(PawmarkServer::Chain::InfoOfSent(*chain.KeptSentAt(1), "h1"),
              R"({"index":1,"prev_hash":"h0"})");
    EXPECT_EQ(PawmarkServer::Chain::InfoOfSent(*chain.KeptSentAt(0), "h0"), R"({"index":0})");
    EXPECT_TRUE(chain.At(1).info.empty());
}

// A ledger that keeps only its newest block text in memory answers heartbeats and hash orders with
// the same texts as the store holds: older blocks are read back from it.
TEST(Chain, BlocksPastTheMemoryBudgetAreSentFromTheStore) {
    TempDir temp;
    WriteTestTables(temp.Path());
    const PawmarkServer::TableEconomy economy(temp.Path());
    SqliteStore store(temp.Path() + "/ledger.db");
    PawmarkServer::ServerConfig config;
    config.chainMemoryBytes = 0;
    config.hashCheckProbability = 1.0;
    PawmarkServer::Ledger ledger(store, economy, config);
    ledger.Open();
    for (int i = 0; i < 5; ++i) {
        JournalEntry entry = Entry("cat" + std::to_string(1000 + i),
                                   R"({"user_id":"cat)" + std::to_string(1000 + i) + R"("})");
        entry.type = 1;  // an account creation: decided without a signature check at block time
        entry.publicKey = "key" + std::to_string(i);
        ledger.Submit(entry);
        ASSERT_TRUE(ledger.MakeBlock());
    }
    const auto blocks = store.LoadBlocks();
    ASSERT_EQ(blocks.size(), 6u);
    {
        auto& chain = ledger.GetChain();
        auto lock = chain.ReadLock();
        EXPECT_EQ(chain.KeptTextBytes(), chain.SentSizeAt(5));  // the newest only
        EXPECT_FALSE(chain.KeptSentAt(4));
    }
    std::string expected;
    for (size_t i = 1; i < blocks.size(); ++i) {
        expected += (i > 1 ? "," : "") + PawmarkServer::Chain::SentForm(blocks[i]);
    }
    for (int round = 0; round < 20; ++round) {
        const auto reply = Engine::JsonValue::Parse(ledger.HeartbeatReply(blocks[0].hash, blocks[5].hash));
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["last_block_hash"].AsString(), blocks[5].hash);
        EXPECT_EQ((*reply)["block_list"].ToJson(), "[" + expected + "]");
        // The ordered check names any block but the one checked last, with its stored text.
        const auto& check = (*reply)["check_block_hash_info"];
        const std::string hash = check["hash"].AsString();
        ASSERT_NE(hash, blocks[5].hash);
        bool found = false;
        for (const auto& block : blocks) {
            if (block.hash != hash) continue;
            found = true;
            EXPECT_EQ(check["block_info"].AsString(), block.info);
        }
        EXPECT_TRUE(found) << hash;
    }
}

// The start-up check reads the index and link off the front of a block the block maker wrote, and
// parses any other text: both ways find the same faults.
TEST(Chain, TheStartUpCheckFindsTheSameFaultsWithOrWithoutParsing) {
    using PawmarkServer::BlockRow;
    using PawmarkServer::Signing;
    const std::string genesis =
        R"({"index":0,"prev_hash":"","time":"2026-12-25 00:00:00","transation_list":[]})";
    const std::string genesisHash = Signing::Hash(genesis);
    auto block = [](const std::string& info) { return BlockRow{1, Signing::Hash(info), info}; };
    const struct {
        const char* name;
        std::string info;
        bool ok;
    } cases[] = {
        {"as the block maker writes it",
         R"({"index":1,"prev_hash":")" + genesisHash + R"(","time":"x","transation_list":[]})", true},
        {"members in another order",
         R"({"prev_hash":")" + genesisHash + R"(","index":1,"transation_list":[]})", true},
        {"spaces in the text",
         R"({ "index": 1, "prev_hash": ")" + genesisHash + R"(", "transation_list": [] })", true},
        {"another link", R"({"index":1,"prev_hash":"00","time":"x"})", false},
        {"another index", R"({"index":2,"prev_hash":")" + genesisHash + R"(","time":"x"})", false},
        {"not an object", "[1]", false},
    };
    for (const auto& c : cases) {
        for (const bool signatures : {false, true}) {
            PawmarkServer::ChainVerifier verifier(signatures);
            ASSERT_TRUE(verifier.Add({0, genesisHash, genesis}));
            EXPECT_EQ(verifier.Add(block(c.info)), c.ok) << c.name << (signatures ? ", signatures" : "");
        }
    }
    // A text that does not match its hash fails before anything is read from it.
    PawmarkServer::ChainVerifier verifier(false);
    ASSERT_TRUE(verifier.Add({0, genesisHash, genesis}));
    EXPECT_FALSE(verifier.Add({1, "ff", R"({"index":1,"prev_hash":")" + genesisHash + R"("})"}));
    EXPECT_EQ(verifier.Report().problem, "its text does not match its hash");
}

}  // namespace
}  // namespace PawmarkServerTest
