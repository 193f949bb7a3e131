// Blocks, heartbeat paging, hash orders, durability across a hard kill, and a race for one cat.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

#include "server/crypto/Signing.h"
#include "server/store/SqliteStore.h"
#include "tests/server/ServerFixture.h"

namespace PawmarkServerTest {
namespace {

using Names_t = std::vector<std::string>;

// The block as hashed: the sent block without its "hash", written compactly in the same order.
std::string HashedText(const JsonValue& block) {
    JsonValue copy = block;
    copy.Remove("hash");
    return copy.ToJson();
}

// Every block recomputes to its hash and names the one before it.
void ExpectChainVerifies(const std::vector<JsonValue>& blocks, const std::string& startHash) {
    std::string previous = startHash;
    for (const auto& block : blocks) {
        EXPECT_EQ(Names(block), (Names_t{"index", "prev_hash", "time", "transation_list",
                                         "excepted_transation_list", "hash"}));
        EXPECT_EQ(block["prev_hash"].AsString(), previous);
        EXPECT_EQ(PawmarkServer::Signing::Hash(HashedText(block)), block["hash"].AsString());
        previous = block["hash"].AsString();
    }
}

class LedgerProtocolTest : public ServerFixture {};

TEST_F(LedgerProtocolTest, BlocksArriveOldestFirstAndInPages) {
    StartServer({"--max-blocks-per-heartbeat", "2"});
    const std::string genesis = client->CursorHash();
    const Player player = MakeAccount("page");
    for (int i = 0; i < 4; ++i) {
        auto data = JsonValue::MakeObject();
        data.Set("count", i + 1);
        ExpectDone(player, NetworkProtocolType::BUY_SNACK, data);  // one block each
    }
    const auto& blocks = client->Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    ExpectChainVerifies(blocks, genesis);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]["index"].AsInt(), static_cast<int32_t>(i + 1));

    // From the genesis hash: two blocks per reply, the last one sent names the page's end.
    Reply reply = client->Heartbeat(genesis);
    ASSERT_EQ(reply.json["block_list"].Count(), 2u);
    EXPECT_EQ(reply.json["block_list"][0]["hash"].AsString(), blocks[0]["hash"].AsString());
    EXPECT_EQ(reply.json["last_block_hash"].AsString(), blocks[1]["hash"].AsString());
    reply = client->Heartbeat(reply.json["last_block_hash"].AsString());
    ASSERT_EQ(reply.json["block_list"].Count(), 2u);
    EXPECT_EQ(reply.json["block_list"][0]["index"].AsInt(), 3);
    reply = client->Heartbeat(reply.json["last_block_hash"].AsString());
    ASSERT_EQ(reply.json["block_list"].Count(), 1u);
    EXPECT_EQ(reply.json["last_block_hash"].AsString(), blocks[4]["hash"].AsString());
    // Up to date: no blocks, the newest hash.
    reply = client->Heartbeat(blocks[4]["hash"].AsString());
    EXPECT_EQ(Names(reply.json), (Names_t{"last_block_hash"}));
    EXPECT_EQ(reply.json["last_block_hash"].AsString(), blocks[4]["hash"].AsString());
    // An unknown hash gets the newest hash and no blocks.
    reply = client->Heartbeat("0000");
    EXPECT_EQ(Names(reply.json), (Names_t{"last_block_hash"}));
    EXPECT_EQ(reply.json["last_block_hash"].AsString(), blocks[4]["hash"].AsString());
}

TEST_F(LedgerProtocolTest, HashOrdersAndAttestations) {
    StartServer({"--hash-check-probability", "1"});
    const Player player = MakeAccount("hash");
    const std::string newest = client->CursorHash();
    std::set<std::string> ordered;
    for (int i = 0; i < 20; ++i) {
        // Two blocks exist (genesis and the account's); the order never names the one checked last.
        const Reply reply = client->Heartbeat(newest, newest);
        const JsonValue& order = reply.json["check_block_hash_info"];
        ASSERT_EQ(Names(order), (Names_t{"hash", "block_info"}));
        EXPECT_NE(order["hash"].AsString(), newest);
        EXPECT_EQ(PawmarkServer::Signing::Hash(order["block_info"].AsString()), order["hash"].AsString());
        ordered.insert(order["hash"].AsString());
    }
    EXPECT_EQ(ordered.size(), 1u);

    auto result = [&](const std::string& hash, const std::string& computed) {
        auto data = JsonValue::MakeObject();
        data.Set("hash", hash);
        data.Set("result_hash", computed);
        auto body = JsonValue::MakeObject();
        body.Set("user_id", player.id);
        body.Set("version_info", "1.0.0");
        body.Set("data", data.ToJson());
        return client->Post(NetworkProtocolType::CHECK_BLOCK_HASH_RESULT, body);
    };
    const std::string checked = *ordered.begin();
    EXPECT_EQ(result(checked, checked).status, 200);
    EXPECT_EQ(result(checked, "bad").status, 200);
    EXPECT_EQ(result("unknown", "unknown").ErrorCodeValue(), 1);
    EXPECT_NE(server->LogText().find("level=warning event=hash_mismatch user=" + player.id + " "),
              std::string::npos);

    client.reset();
    ASSERT_EQ(server->Stop(), 0);
    PawmarkServer::SqliteStore store(server->DataDir() + "/ledger.db");
    const auto attestations = store.Attestations();
    ASSERT_EQ(attestations.size(), 2u);
    EXPECT_EQ(attestations[0].userId, player.id);
    EXPECT_TRUE(attestations[0].matches);
    EXPECT_FALSE(attestations[1].matches);
    EXPECT_EQ(attestations[1].resultHash, "bad");
    server.reset();
}

TEST_F(LedgerProtocolTest, AnsweredTransactionsSurviveAHardKill) {
    StartServer();
    const std::string genesis = client->CursorHash();
    std::vector<Player> players;
    for (int i = 0; i < 3; ++i) players.push_back(MakeAccount("dur"));
    // No block is made while the batch is answered: everything waits in the journal when the kill comes.
    ASSERT_NO_FATAL_FAILURE(RestartServer({"--block-interval-ms", "3600000"}));
    // Each player sends from its own connection at the same time, so answers share journal commits.
    std::vector<std::vector<Ticket>> perPlayer(players.size());
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    for (size_t p = 0; p < players.size(); ++p) {
        senders.emplace_back([&, p] {
            GameClient sender(server->Port(), server->CaPath());
            for (int round = 0; round < 10; ++round) {
                auto data = JsonValue::MakeObject();
                data.Set("count", round + 1);
                Ticket ticket;
                if (sender.Signed(players[p], NetworkProtocolType::BUY_SNACK, data, &ticket).status != 200)
                    ++failures;
                perPlayer[p].push_back(ticket);
            }
        });
    }
    for (auto& sender : senders) sender.join();
    ASSERT_EQ(failures, 0);
    std::vector<Ticket> tickets;
    for (const auto& list : perPlayer) tickets.insert(tickets.end(), list.begin(), list.end());
    server->Kill();

    server->SetFlags({});
    server->Start();
    client = std::make_unique<GameClient>(server->Port(), server->CaPath());
    client->StartFrom(genesis);
    std::map<std::string, int> occurrences;
    for (const auto& ticket : tickets) {
        const Outcome outcome = client->Wait(ticket);
        ASSERT_TRUE(outcome.found);
        EXPECT_TRUE(outcome.done);
    }
    for (const auto& block : client->Blocks()) {
        for (const auto* list : {"transation_list", "excepted_transation_list"}) {
            for (const auto& tx : block[list].Elements()) occurrences[tx["signature"].AsString()]++;
        }
    }
    for (const auto& ticket : tickets) EXPECT_EQ(occurrences[ticket.signature], 1) << ticket.signature;
    ExpectChainVerifies(client->Blocks(), genesis);
    // 3 creations, then the whole batch in one block.
    ASSERT_EQ(client->Blocks().size(), 4u);
    EXPECT_EQ(client->Blocks()[3]["transation_list"].Count(), tickets.size());
    for (const auto& player : players) EXPECT_EQ(Food(player), 3u + 55u);  // 1 + 2 + ... + 10 snacks bought
}

TEST_F(LedgerProtocolTest, TwoBuyersOfOneCatInOneBlock) {
    StartServer();
    const Player seller = MakeAccount("sell");
    const Player first = MakeAccount("fst");
    const Player second = MakeAccount("snd");
    const int32_t cat = BuyBoxCat(seller);
    ExpectDone(seller, NetworkProtocolType::PETSHOP_ADD_AUCTION, AuctionData(cat, 300, 30));
    const std::string before = client->CursorHash();
    // Both purchases are answered while no block is made, so the next block decides them together.
    ASSERT_NO_FATAL_FAILURE(RestartServer({"--block-interval-ms", "3600000"}));
    Ticket a, b;
    ASSERT_EQ(client->Signed(first, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat), &a).status, 200);
    ASSERT_EQ(client->Signed(second, NetworkProtocolType::PETSHOP_BUY_AUCTION, CatData(cat), &b).status, 200);
    ASSERT_NO_FATAL_FAILURE(RestartServer({}));
    client->StartFrom(before);
    const Outcome won = client->Wait(a);
    const Outcome lost = client->Wait(b);
    ASSERT_TRUE(won.found && lost.found);
    ASSERT_EQ(client->Blocks().size(), 1u);  // the same block
    EXPECT_TRUE(won.done);
    EXPECT_FALSE(lost.done);
    EXPECT_EQ(lost.ErrorResult(), 5);
    EXPECT_FALSE(OwnCat(first, cat).IsNone());
    EXPECT_TRUE(OwnCat(second, cat).IsNone());
    EXPECT_TRUE(OwnCat(seller, cat).IsNone());

    // The buyer's loss is the seller's mail plus the commission; the loser paid nothing.
    const uint64_t buyerLoss = 1000 - Gems(first);
    auto body = JsonValue::MakeObject();
    body.Set("user_id", seller.id);
    body.Set("version_info", "1.0.0");
    const JsonValue mail = client->Post(NetworkProtocolType::GET_MAIL_LIST, body).json;
    const uint64_t proceeds = mail["result"]["message_info"]["receive_message_list"][0]["gem"].AsULong();
    EXPECT_EQ(buyerLoss, 300u);
    EXPECT_EQ(buyerLoss, proceeds + 30u);  // 10 % commission
    EXPECT_EQ(Gems(second), 1000u);
}

TEST_F(LedgerProtocolTest, AKeyReplacedBeforeTheBlockVoidsOlderRequests) {
    StartServer();
    Player owner = MakeAccount("keys");
    const std::string before = client->CursorHash();
    // In one block: the account is deleted, its id taken with a new key, then an old-key request comes up.
    ASSERT_NO_FATAL_FAILURE(RestartServer({"--block-interval-ms", "3600000"}));
    Ticket leave, retake, stale;
    ASSERT_EQ(client
                  ->Signed(owner, NetworkProtocolType::UNREGISTRATION,
                           CheckData(NetworkProtocolType::UNREGISTRATION), &leave)
                  .status,
              200);
    Player heir = NewPlayer("heir");
    heir.id = owner.id;
    ASSERT_EQ(client->CreateAccount(heir, &retake).status, 200);
    auto data = JsonValue::MakeObject();
    data.Set("count", 1);
    ASSERT_EQ(client->Signed(owner, NetworkProtocolType::BUY_SNACK, data, &stale).status, 200);
    ASSERT_NO_FATAL_FAILURE(RestartServer({}));
    client->StartFrom(before);
    EXPECT_TRUE(client->Wait(leave).done);
    EXPECT_TRUE(client->Wait(retake).done);
    const Outcome voided = client->Wait(stale);
    ASSERT_TRUE(voided.found);
    EXPECT_FALSE(voided.done);
    EXPECT_EQ(voided.ErrorResult(), 2);
    EXPECT_EQ(Food(heir), 3u);
    EXPECT_EQ(Gems(heir), 1000u);
}

TEST_F(LedgerProtocolTest, CleanShutdownKeepsTheChain) {
    StartServer();
    const Player player = MakeAccount("shut");
    const std::string newest = client->CursorHash();
    client.reset();
    EXPECT_EQ(server->Stop(SIGINT), 0);
    EXPECT_NE(server->LogText().find("stopped"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat((server->DataDir() + "/tls/server-key.pem").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((server->DataDir() + "/tls/ca-key.pem").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string ca = server->CaPath();
    server->Start();  // the same CA is kept
    client = std::make_unique<GameClient>(server->Port(), ca);
    EXPECT_EQ(client->Heartbeat("").json["last_block_hash"].AsString(), newest);
    EXPECT_EQ(Gems(player), 1000u);

    // A chain altered on disk is refused at start rather than served.
    client.reset();
    ASSERT_EQ(server->Stop(), 0);
    {
        PawmarkServer::SqliteStore store(server->DataDir() + "/ledger.db");
        auto tx = store.BeginWrite();
        PawmarkServer::BlockRow forged{2, "forged", "{}"};
        tx->AppendBlock(forged);
        tx->Commit();
    }
    EXPECT_THROW(server->Start(), std::runtime_error);
    EXPECT_NE(server->LogText().find("does not verify at block 2"), std::string::npos);
}

// Block texts past the memory budget are read back from the database; a block that is gone from it
// fails that one request with a 500, and the server goes on serving.
TEST_F(LedgerProtocolTest, OldBlocksComeFromTheDatabaseAndAMissingOneFailsOnlyItsRequest) {
    StartServer({"--chain-memory-bytes", "0"});
    const std::string genesis = client->CursorHash();
    const Player player = MakeAccount("keep");
    auto data = JsonValue::MakeObject();
    data.Set("count", 2);
    ExpectDone(player, NetworkProtocolType::BUY_SNACK, data);
    const auto& blocks = client->Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    Reply reply = client->Heartbeat(genesis);
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.json["block_list"].Count(), 2u);
    ExpectChainVerifies({reply.json["block_list"][0], reply.json["block_list"][1]}, genesis);
    EXPECT_EQ(reply.json["block_list"][0].ToJson(), blocks[0].ToJson());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((server->DataDir() + "/ledger.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM blocks WHERE idx = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    reply = client->Heartbeat(genesis);
    EXPECT_EQ(reply.status, 500);
    EXPECT_EQ(reply.ErrorCodeValue(), 1);
    EXPECT_EQ(client->Get("/healthz").status, 200);
    // The newest block is always in memory.
    reply = client->Heartbeat(blocks[0]["hash"].AsString());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["block_list"].Count(), 1u);
    EXPECT_NE(server->LogText().find("event=request_failed"), std::string::npos);
}

}  // namespace
}  // namespace PawmarkServerTest
