#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include <memory>
#include <string>
#include <vector>

#include "tests/server/ServerHarness.h"

namespace PawmarkServerTest {

// A running server on a fresh data directory with the test tables, and one client.
class ServerFixture : public ::testing::Test {
protected:
    void StartServer(std::vector<std::string> flags = {}) {
        // A server that closes a connection mid-request must fail an assertion, not end the test.
        ::signal(SIGPIPE, SIG_IGN);
        WriteTestTables(_temp.Path() + "/resources");
        server = std::make_unique<ServerProcess>(_temp.Path() + "/data", _temp.Path() + "/resources",
                                                 std::move(flags));
        server->Start();
        client = std::make_unique<GameClient>(server->Port(), server->CaPath());
        client->PollOnce();
    }

    // Stops the server cleanly, starts it again on the same data with these flags, and opens a new client.
    void RestartServer(std::vector<std::string> flags) {
        client.reset();
        ASSERT_EQ(server->Stop(), 0);
        server->SetFlags(std::move(flags));
        server->Start();
        client = std::make_unique<GameClient>(server->Port(), server->CaPath());
    }

    void TearDown() override {
        client.reset();
        if (server) server->Stop();
    }

    // A new account, created through a block.
    Player MakeAccount(const std::string& prefix = "cat") {
        Player player = NewPlayer(prefix);
        const Outcome outcome = client->Apply(player, NetworkProtocolType::CREATE_ACCOUNT, {});
        EXPECT_TRUE(outcome.found && outcome.done) << player.id;
        return player;
    }

    // A cat from the paid box (100 gems in the test tables).
    int32_t BuyBoxCat(const Player& player) {
        const Outcome outcome = client->Apply(player, NetworkProtocolType::PETSHOP_BUY_BOX,
                                              CheckData(NetworkProtocolType::PETSHOP_BUY_BOX));
        EXPECT_TRUE(outcome.done) << outcome.transaction.ToJson();
        return outcome.AddData()["cat_info"]["cat_serial_index"].AsInt();
    }

    JsonValue Login(const Player& player) {
        const Reply reply =
            client->Signed(player, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json;
    }

    uint64_t Gems(const Player& player) { return Login(player)["result"]["gem"].AsULong(); }
    uint64_t Food(const Player& player) { return Login(player)["result"]["food_count"].AsULong(); }

    // The login record of one of the player's cats (None when the player does not hold it).
    JsonValue OwnCat(const Player& player, int32_t serial) {
        const JsonValue login = Login(player);
        for (const auto& cat : login["result"]["cat_info"]["cat_list"].Elements()) {
            if (cat["cat_serial_index"].AsInt() == serial) return cat;
        }
        return {};
    }

    // Expects a refusal with the code, returning the outcome for more checks.
    void ExpectRefused(const Player& player, NetworkProtocolType operation, const JsonValue& data,
                       NetworkErrorCode code) {
        const Outcome outcome = client->Apply(player, operation, data);
        ASSERT_TRUE(outcome.found) << "not in a block: " << outcome.transaction.ToJson();
        EXPECT_FALSE(outcome.done) << outcome.transaction.ToJson();
        EXPECT_EQ(outcome.ErrorResult(), static_cast<int32_t>(code)) << outcome.transaction.ToJson();
    }

    Outcome ExpectDone(const Player& player, NetworkProtocolType operation, const JsonValue& data) {
        const Outcome outcome = client->Apply(player, operation, data);
        EXPECT_TRUE(outcome.found && outcome.done) << outcome.transaction.ToJson();
        return outcome;
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<GameClient> client;

private:
    TempDir _temp;
};

}  // namespace PawmarkServerTest
