// The server tried as an attacker and a crowd would: silent and slow connections, oversized headers,
// lying lengths, too many connections, replayed, stale and NUL-suffixed signed data.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/common/DateText.h"
#include "server/crypto/Signing.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerFixture.h"

namespace PawmarkServerTest {
namespace {

using Clock = std::chrono::steady_clock;

// Enough descriptors for a crowd of connections in this process.
void RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    ASSERT_GE(limit.rlim_cur, wanted) << "the hard descriptor limit is too low for this test";
}

double ResidentMiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

JsonValue Snacks(int32_t count) {
    auto data = JsonValue::MakeObject();
    data.Set("count", count);
    return data;
}

// Milliseconds of the middle one of several runs of a request, so that one scheduling hiccup of a
// busy test machine does not decide, while a server that makes requests wait still fails.
template <class Request>
double MedianMs(int runs, Request request) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        request();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

class AttackTest : public ServerFixture {};

TEST_F(AttackTest, IdleAndSlowConnectionsDelayNobody) {
    RaiseDescriptorLimit(4096);
    StartServer();
    const Player player = MakeAccount("crowd");
    GameClient newcomer(server->Port(), server->CaPath());
    int failures = 0;
    auto buySnack = [&] {
        failures += newcomer.Signed(player, NetworkProtocolType::BUY_SNACK, Snacks(1)).status != 200;
    };
    // A purchase waits for the journal to reach the disk; what that costs on this machine without any
    // crowd is measured first, so a busy disk is not taken for the crowd's doing.
    const double snackAlone = MedianMs(7, buySnack);

    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(idle.back()->Connected()) << i;
    }
    // Slow loris: a TLS connection that sends its header one byte at a time and never ends it.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->Port(), server->CaPath()));
        ASSERT_TRUE(slow.back()->Connected()) << i;
        ASSERT_TRUE(slow.back()->Send("POST /buy_snack HTTP/1.1\r\nHost: localhost\r\nX-Slow: "));
    }
    std::atomic<bool> dribbling{true};
    std::thread dribbler([&] {
        while (dribbling) {
            for (auto& connection : slow) connection->Send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // A new player gets through the crowd at once.
    ASSERT_EQ(newcomer.Get("/healthz").status, 200);
    const double health = MedianMs(7, [&] { failures += newcomer.Get("/healthz").status != 200; });
    const double login = MedianMs(7, [&] {
        failures += newcomer.Signed(player, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN))
                        .status != 200;
    });
    const double snack = MedianMs(7, buySnack);
    dribbling = false;
    dribbler.join();
    EXPECT_EQ(failures, 0);
    EXPECT_LT(health, 50.0);
    EXPECT_LT(login, 50.0);
    EXPECT_LT(snack, snackAlone + 50.0) << "alone " << snackAlone << " ms";
    // The slow ones are still being read, not dropped for the newcomer's sake.
    EXPECT_FALSE(slow.front()->ClosedWithin(10));
}

TEST_F(AttackTest, OversizedHeaderIsRefusedAndMemoryStaysBounded) {
    StartServer({"--header-limit-bytes", "8192"});
    RawConnection tooLong(server->Port(), server->CaPath());
    ASSERT_TRUE(tooLong.Connected());
    ASSERT_TRUE(tooLong.Send("GET /healthz HTTP/1.1\r\nHost: localhost\r\nX-Long: " + std::string(9000, 'a') +
                             "\r\n\r\n"));
    const std::string reply = tooLong.Receive(5000);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400 ", 0), 0u) << reply;
    EXPECT_NE(reply.find("STATUS: HTTP/1.1 400 Bad Request\r\n"), std::string::npos) << reply;
    EXPECT_NE(reply.find("{\"error_code\":1}"), std::string::npos) << reply;

    // One endless header line: the server stops reading at its limit and closes; nothing piles up.
    const double before = ResidentMiB(server->Pid());
    RawConnection endless(server->Port(), server->CaPath());
    ASSERT_TRUE(endless.Connected());
    endless.Send("GET /healthz HTTP/1.1\r\nX-Endless: ");
    const std::string chunk(64 * 1024, 'b');
    size_t sent = 0;
    while (sent < 64u * 1024 * 1024 && endless.Send(chunk)) sent += chunk.size();
    EXPECT_LT(sent, 64u * 1024 * 1024) << "the server kept reading the header";
    EXPECT_LT(ResidentMiB(server->Pid()) - before, 16.0);
    EXPECT_EQ(client->Get("/healthz").status, 200);
}

TEST_F(AttackTest, ConnectionCapAndDeadlines) {
    StartServer({"--max-connections", "40", "--request-timeout-ms", "300", "--idle-timeout-ms", "300"});
    // The fixture's own client holds one connection; fill the rest with silent ones.
    client.reset();
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < 40; ++i) silent.push_back(std::make_unique<RawConnection>(server->Port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Past the cap a connection is closed at once, before any TLS.
    RawConnection refused(server->Port());
    EXPECT_TRUE(refused.ClosedWithin(200));
    // A silent connection ends at its handshake deadline, a lying Content-Length at its request deadline.
    EXPECT_TRUE(silent.front()->ClosedWithin(3000));
    silent.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RawConnection liar(server->Port(), server->CaPath());
    ASSERT_TRUE(liar.Connected());
    ASSERT_TRUE(liar.Send("POST /login HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1000\r\n\r\n{}"));
    const auto start = Clock::now();
    EXPECT_TRUE(liar.ClosedWithin(3000));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    // An idle keep-alive connection ends after its idle time; the server serves the next one.
    RawConnection idle(server->Port(), server->CaPath());
    ASSERT_TRUE(idle.Send("GET /healthz HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    EXPECT_NE(idle.Receive(1000).find("\r\n\r\nok"), std::string::npos);
    EXPECT_TRUE(idle.ClosedWithin(3000));
    GameClient after(server->Port(), server->CaPath());
    EXPECT_EQ(after.Get("/healthz").status, 200);
}

TEST_F(AttackTest, HeartbeatRepliesStayWithinTheirByteBudget) {
    StartServer({"--max-heartbeat-bytes", "300"});
    const std::string start = client->CursorHash();
    for (const char* prefix : {"page", "page", "page"}) MakeAccount(prefix);
    // The budget is smaller than any block: each reply carries exactly one, the next in order.
    std::string cursor = start;
    std::vector<std::string> seen;
    for (int i = 0; i < 10 && seen.size() < 3; ++i) {
        const Reply reply = client->Heartbeat(cursor);
        ASSERT_EQ(reply.status, 200);
        const auto& blocks = reply.json["block_list"].Elements();
        ASSERT_EQ(blocks.size(), 1u) << reply.body.size();
        EXPECT_EQ(blocks.front()["prev_hash"].AsString(), cursor);
        cursor = reply.json["last_block_hash"].AsString();
        EXPECT_EQ(blocks.front()["hash"].AsString(), cursor);
        seen.push_back(cursor);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), client->CursorHash());
}

class ReplayTest : public ServerFixture {
protected:
    void SetUp() override { StartServer(); }

    // The envelope of a transaction as a block publishes it, sent again as a new request.
    Reply Resend(const JsonValue& transaction) {
        auto body = JsonValue::MakeObject();
        body.Set("user_id", transaction["user_id"].AsString());
        body.Set("signature", transaction["signature"].AsString());
        body.Set("version_info", "1.0.0");
        body.Set("data", transaction["data"].AsString());
        body.Set("protocol", transaction["type"].AsInt());
        return client->Post(static_cast<NetworkProtocolType>(transaction["type"].AsInt()), body);
    }
};

TEST_F(ReplayTest, ReplayedAndStaleSignedRequestsChangeNothing) {
    const Player owner = MakeAccount("payer");
    const std::string data = FreshText(Snacks(1).ToJson());
    Ticket ticket;
    ASSERT_EQ(client->SignedText(owner, NetworkProtocolType::BUY_SNACK, data, &ticket).status, 200);
    const Outcome bought = client->Wait(ticket);
    ASSERT_TRUE(bought.done) << bought.transaction.ToJson();
    const uint64_t gems = Gems(owner);
    const uint64_t food = Food(owner);

    const int32_t expired = static_cast<int32_t>(NetworkErrorCode::EXPIRED_DATE);
    // The very request again, and the published transaction posted by anyone.
    Reply reply = client->SignedText(owner, NetworkProtocolType::BUY_SNACK, data);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.ErrorCodeValue(), expired) << reply.body;
    EXPECT_EQ(Resend(bought.transaction).ErrorCodeValue(), expired);
    // Signed too long ago or too far ahead (the window is ten minutes).
    const int64_t now = PawmarkServer::NowSeconds();
    for (const int64_t offset : {-11 * 60, 11 * 60}) {
        const std::string stale = FreshText(Snacks(1).ToJson(), PawmarkServer::FormatDateText(now + offset));
        reply = client->SignedText(owner, NetworkProtocolType::BUY_SNACK, stale);
        EXPECT_EQ(reply.ErrorCodeValue(), expired) << offset;
    }
    // Without its nonce the data is not of the operation's shape.
    EXPECT_EQ(client
                  ->Post(NetworkProtocolType::BUY_SNACK,
                         SignedBody(owner, NetworkProtocolType::BUY_SNACK, Snacks(1).ToJson()))
                  .ErrorCodeValue(),
              1);

    // Only a new purchase counts; and a restarted server still knows the nonces of the chain.
    ExpectDone(owner, NetworkProtocolType::BUY_SNACK, Snacks(2));
    EXPECT_EQ(Gems(owner), gems - 2 * 5);
    EXPECT_EQ(Food(owner), food + 2);
    RestartServer({});
    client->PollOnce();
    EXPECT_EQ(Resend(bought.transaction).ErrorCodeValue(), expired);
    EXPECT_EQ(client->SignedText(owner, NetworkProtocolType::BUY_SNACK, data).ErrorCodeValue(), expired);
    EXPECT_EQ(Gems(owner), gems - 2 * 5);
    EXPECT_EQ(Food(owner), food + 2);
}

TEST_F(ReplayTest, DataWithANulIsRefused) {
    const Player owner = MakeAccount("nul");
    // Signed up to the NUL, carrying junk after it.
    const std::string signedPart = FreshText(Snacks(1).ToJson());
    auto body = JsonValue::MakeObject();
    body.Set("user_id", owner.id);
    body.Set("signature", PawmarkServer::Signing::Sign(owner.privateKey, signedPart));
    body.Set("version_info", "1.0.0");
    body.Set("data", signedPart + std::string(1, '\0') + "{\"count\":99}");
    body.Set("protocol", static_cast<int32_t>(NetworkProtocolType::BUY_SNACK));
    const Reply reply = client->Post(NetworkProtocolType::BUY_SNACK, body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.ErrorCodeValue(), 1) << reply.body;
    // Nor can anyone sign such data in the first place.
    EXPECT_EQ(PawmarkServer::Signing::Sign(owner.privateKey, signedPart + std::string(1, '\0')), "");

    ExpectDone(owner, NetworkProtocolType::BUY_SNACK, Snacks(2));
    EXPECT_EQ(Gems(owner), 1000u - 2 * 5);
    EXPECT_EQ(Food(owner), 3u + 2);
}

}  // namespace
}  // namespace PawmarkServerTest
