// Accounts, login and the care operations, through the real server over HTTPS.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestPaths.h"

namespace PawmarkServerTest {
namespace {

using Names_t = std::vector<std::string>;

class AccountProtocolTest : public ServerFixture {
protected:
    void SetUp() override { StartServer({"--growth-seconds", "30"}); }
};

// Walks one id through its whole life: created, refused to a second key, logged in, unregistered
// and taken again. Names is compared with an ordered list, so a reply that gains, loses or
// reorders a member fails here.
TEST_F(AccountProtocolTest, CreateLoginAndUnregister) {
    Player player = NewPlayer("acct");
    Ticket ticket;
    const Reply created = client->CreateAccount(player, &ticket);
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_EQ(created.statusHeader, "HTTP/1.1 200 OK");
    EXPECT_EQ(Names(created.json), (Names_t{"last_block_hash"}));
    EXPECT_EQ(created.json["last_block_hash"].AsString(), client->CursorHash());
    // The direct reply carries just a block hash; whether the creation succeeded is learned by
    // waiting for the ticket's transaction.
    const Outcome outcome = client->Wait(ticket);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.transaction["type"].AsInt(), 1);
    EXPECT_EQ(outcome.transaction["user_id"].AsString(), player.id);
    EXPECT_EQ(outcome.AddData()["publickey"].AsString(), player.publicKey);
    EXPECT_EQ(Names(outcome.transaction),
              (Names_t{"type", "user_id", "time", "data", "signature", "add_data"}));

    // The same id again is refused in its block, and the refusal still names the key it came with.
    Player twin = NewPlayer("twin");
    // The twin keeps its own key pair and borrows the id alone, so its request is properly signed
    // and the taken id is what gets refused.
    twin.id = player.id;
    const Outcome again = client->Apply(twin, NetworkProtocolType::CREATE_ACCOUNT, {});
    // Found but not done means the transaction was published with a failure result. Login refusals
    // differ: they come back in the HTTP reply itself.
    ASSERT_TRUE(again.found);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.ErrorResult(), 4);
    EXPECT_EQ(again.AddData()["publickey"].AsString(), twin.publicKey);

    const JsonValue login = Login(player);
    EXPECT_EQ(Names(login), (Names_t{"last_block_hash", "date", "result"}));
    EXPECT_EQ(login["last_block_hash"].AsString(), client->CursorHash());
    const JsonValue& result = login["result"];
    EXPECT_EQ(Names(result),
              (Names_t{"user_id", "gem", "food_count", "next_cat_box_date", "cat_info", "message_info"}));
    EXPECT_EQ(result["user_id"].AsString(), player.id);
    // 1000 gems and 3 food are the starting balance, from which the other tests here work out
    // their expected amounts.
    EXPECT_EQ(result["gem"].AsULong(), 1000u);
    EXPECT_EQ(result["food_count"].AsULong(), 3u);
    // The length is checked instead of the text, because the date changes from run to run.
    EXPECT_EQ(result["next_cat_box_date"].AsString().size(), 19u);
    EXPECT_EQ(Names(result["cat_info"]), (Names_t{"cat_list", "breed_auction_cat_list"}));
    EXPECT_EQ(Names(result["message_info"]), (Names_t{"receive_message_list", "send_message_list"}));
    EXPECT_EQ(login["date"].AsString().size(), 19u);

    ExpectDone(player, NetworkProtocolType::UNREGISTRATION, CheckData(NetworkProtocolType::UNREGISTRATION));
    const Reply gone =
        client->Signed(player, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN));
    EXPECT_EQ(gone.status, 400);
    EXPECT_EQ(gone.ErrorCodeValue(), 3);
    // The id is free again.
    Player next = NewPlayer("next");
    next.id = player.id;
    // The new owner has another key and starts at 1000 gems again.
    EXPECT_TRUE(client->Apply(next, NetworkProtocolType::CREATE_ACCOUNT, {}).done);
    EXPECT_EQ(Gems(next), 1000u);
}

TEST_F(AccountProtocolTest, LoginRefusalsAreDirect) {
    const Player player = MakeAccount();
    Player impostor = NewPlayer("imp");
    impostor.id = player.id;  // someone else's key for this id
    // The signature fits the impostor's own key but not the key registered for the id, which gives
    // 2. An id without an account gives 3 in the next request.
    Reply reply = client->Signed(impostor, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.statusHeader, "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(Names(reply.json), (Names_t{"error_code"}));
    EXPECT_EQ(reply.ErrorCodeValue(), 2);
    reply = client->Signed(NewPlayer("nobody"), NetworkProtocolType::LOGIN,
                           CheckData(NetworkProtocolType::LOGIN));
    EXPECT_EQ(reply.ErrorCodeValue(), 3);
    // A signed login cannot be replayed as another operation of the same shape.
    const std::string loginData = CheckData(NetworkProtocolType::LOGIN).ToJson();
    reply = client->SignedText(player, NetworkProtocolType::UNREGISTRATION, loginData);
    EXPECT_EQ(reply.ErrorCodeValue(), 1);
    // An id that breaks the id rules is refused before it reaches a block.
    Player bad = NewPlayer("x");
    bad.id = "ab!";
    EXPECT_EQ(client->CreateAccount(bad).ErrorCodeValue(), 1);
    // Eleven plain letters: unlike the id above, this one has no odd character and is still
    // refused.
    bad.id = "abcdefghijk";
    EXPECT_EQ(client->CreateAccount(bad).ErrorCodeValue(), 1);
    // A creation signed with another key than the one it carries.
    Player forged = NewPlayer("forge");
    // The private key stays its own while the public key is swapped, so the signature cannot be
    // verified with the key the request carries. That gives 2, the code of a wrong signature, not
    // 1.
    forged.publicKey = NewPlayer("other").publicKey;
    EXPECT_EQ(client->CreateAccount(forged).ErrorCodeValue(), 2);
}

TEST_F(AccountProtocolTest, VersionAndMaintenance) {
    const Player player = MakeAccount();
    client->version = "0.9.9";
    Reply reply = client->Signed(player, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.ErrorCodeValue(), 23);
    client->version = "1.0.10";
    EXPECT_EQ(
        client->Signed(player, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN)).status,
        200);
    // The version is a field of the shared client, so it has to be put back before the requests
    // below.
    client->version = "1.0.0";

    { std::ofstream(server->DataDir() + "/maintenance") << "on\n"; }
    // The file's presence in the data directory switches maintenance on. The braces above close
    // the stream first, so the file is complete before the request goes out.
    reply = client->Heartbeat(client->CursorHash());
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.statusHeader, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(reply.ErrorCodeValue(), 24);
    // The health check keeps answering 200 during maintenance, while game requests get 503.
    EXPECT_EQ(client->Get("/healthz").status, 200);
    std::filesystem::remove(server->DataDir() + "/maintenance");
    EXPECT_EQ(client->Heartbeat(client->CursorHash()).status, 200);

    // The operator's signal switches maintenance on and off while the server runs.
    auto waitForStatus = [&](int status) {
        // A signal takes effect some time after it is sent, so the status is polled: up to 500
        // tries with 10 ms pauses, about 5 seconds plus the requests themselves.
        for (int i = 0; i < 500; ++i) {
            if (client->Heartbeat(client->CursorHash()).status == status) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    server->Signal(SIGUSR1);
    EXPECT_TRUE(waitForStatus(503));
    // The same signal toggles both ways, so the 503 has to be seen before sending it again; two
    // pending signals of one kind can merge into one.
    server->Signal(SIGUSR1);
    EXPECT_TRUE(waitForStatus(200));
}

// Needs no running server, hence a plain TEST without the fixture.
TEST(ServerBinary, HelpListsTheSettings) {
    const std::string command = PawmarkTest::TestPaths::BinaryDir() + "/pawmark-server --help";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose returns the exit status of the command, so printing the help has to count as success.
    EXPECT_EQ(::pclose(pipe), 0);
    // The output was joined from pieces of at most 511 characters, so a flag split between two
    // reads is still found.
    for (const char* flag : {"--listen", "--data", "--db", "--config", "--threads", "--tls-cert"}) {
        EXPECT_NE(output.find(flag), std::string::npos) << flag;
    }
}

TEST_F(AccountProtocolTest, SnacksAndFeeding) {
    const Player player = MakeAccount();
    const Player other = MakeAccount();
    ExpectDone(player, NetworkProtocolType::BUY_SNACK, [] {
        auto d = JsonValue::MakeObject();
        d.Set("count", 2);
        return d;
    }());
    EXPECT_EQ(Gems(player), 990u);  // 2 x 5
    // 3 at the start plus the 2 bought.
    EXPECT_EQ(Food(player), 5u);
    // The refused counts lie on both sides of the allowed range: zero, a negative one and 100.
    for (const int32_t count : {0, 100, -1}) {
        auto data = JsonValue::MakeObject();
        data.Set("count", count);
        ExpectRefused(player, NetworkProtocolType::BUY_SNACK, data, NetworkErrorCode::PARAMETER_ERROR);
    }

    const Outcome box = ExpectDone(player, NetworkProtocolType::CAT_TIMER_BOX_OPEN,
                                   CheckData(NetworkProtocolType::CAT_TIMER_BOX_OPEN));
    const int32_t cat = box.AddData()["cat_info"]["cat_serial_index"].AsInt();
    ASSERT_GT(cat, 0);
    // The other player still has the 3 starting food, so ownership is the reason for this refusal,
    // not an empty store.
    ExpectRefused(other, NetworkProtocolType::CAT_FEED, CatData(cat), NetworkErrorCode::NOT_MY_CAT);
    // Each feeding uses up one food, so five of them take the 5 to 0 and the sixth is refused.
    for (int i = 0; i < 5; ++i) ExpectDone(player, NetworkProtocolType::CAT_FEED, CatData(cat));
    EXPECT_EQ(Food(player), 0u);
    ExpectRefused(player, NetworkProtocolType::CAT_FEED, CatData(cat), NetworkErrorCode::NOT_ENOUGH_FOOD);
    const JsonValue fed = OwnCat(player, cat);
    EXPECT_EQ(fed["satiety"].AsInt(), 24);  // capped

    // Spending everything: 990 gems buy nine paid boxes, the tenth is refused.
    for (int i = 0; i < 9; ++i) BuyBoxCat(player);
    // A box costs 100: 990 - 9 x 100 = 90, too little for a tenth.
    EXPECT_EQ(Gems(player), 90u);
    ExpectRefused(player, NetworkProtocolType::PETSHOP_BUY_BOX,
                  CheckData(NetworkProtocolType::PETSHOP_BUY_BOX), NetworkErrorCode::NOT_ENOUGH_GEM);
    auto many = JsonValue::MakeObject();
    // One more than the balance allows: 18 x 5 = 90 would just fit, 19 x 5 = 95 does not.
    many.Set("count", 19);  // 95 gems
    ExpectRefused(player, NetworkProtocolType::BUY_SNACK, many, NetworkErrorCode::NOT_ENOUGH_GEM);
    // Neither refusal took any gems.
    EXPECT_EQ(Gems(player), 90u);
}

TEST_F(AccountProtocolTest, FreeBoxTimer) {
    const Player player = MakeAccount();
    const Outcome box = ExpectDone(player, NetworkProtocolType::CAT_TIMER_BOX_OPEN,
                                   CheckData(NetworkProtocolType::CAT_TIMER_BOX_OPEN));
    const JsonValue& cat = box.AddData()["cat_info"];
    EXPECT_EQ(Names(cat), (Names_t{"cat_serial_index", "generation", "genes", "owner_user_id",
                                   "last_feed_time", "satiety", "cooltime_index", "next_available_breed_time",
                                   "growth_done_time", "parents", "children"}));
    EXPECT_EQ(cat["generation"].AsInt(), 0);
    EXPECT_EQ(cat["owner_user_id"].AsString(), player.id);
    EXPECT_EQ(cat["growth_done_time"].AsString(), "");
    EXPECT_EQ(cat["next_available_breed_time"].AsString(), "");
    EXPECT_EQ(cat["cooltime_index"].AsInt(), 1);
    // Asked again right after the first box, so the waiting time cannot have passed.
    ExpectRefused(player, NetworkProtocolType::CAT_TIMER_BOX_OPEN,
                  CheckData(NetworkProtocolType::CAT_TIMER_BOX_OPEN), NetworkErrorCode::NOT_YET_COOLTIME);
    EXPECT_EQ(Gems(player), 1000u);  // the free box costs nothing
    const JsonValue login = Login(player);
    const JsonValue& cats = login["result"]["cat_info"]["cat_list"];
    // Exactly one cat: the refused second opening added nothing.
    ASSERT_EQ(cats.Count(), 1u);
    EXPECT_EQ(Names(cats[0]), Names(cat));
    // Compared as JSON text, so the cat published with the box and the one in the login reply must
    // agree in each value and in member order.
    EXPECT_EQ(cats[0].ToJson(), cat.ToJson());
}

}  // namespace
}  // namespace PawmarkServerTest
