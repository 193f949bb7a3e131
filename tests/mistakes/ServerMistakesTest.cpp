// pawmark-server under the mistakes of a new operator: each stops it with a message naming the flag,
// file or cause, a non-zero exit, and nothing made in the data directory.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "server/crypto/Signing.h"
#include "server/tls/TlsBootstrap.h"
#include "tests/game/app/ProgramRun.h"
#include "tests/server/ServerHarness.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using PawmarkAppTest::ProgramResult;
using PawmarkAppTest::RunProgram;
using PawmarkServerTest::GameClient;
using PawmarkServerTest::ServerProcess;
using PawmarkServerTest::TempDir;
using PawmarkTest::TestPaths;

// Replaces the whole file. The temporary stream is closed when the statement ends, so a program
// started afterwards reads the complete text. The folder must already exist, since opening the
// stream does not create it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A listening socket on a free loopback port, held for the test's life.
class HeldPort {
public:
    // The zeroed address leaves the port at 0, which makes the kernel choose a free one at bind;
    // getsockname then reads back which. The socket also listens, so another server that asks for
    // the same port is told that the address is in use.
    HeldPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the size of the buffer and writes back the size used, so it
        // must be set before the call.
        socklen_t length = sizeof address;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(_fd, 4);
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The socket address holds the port in network byte order, so it is converted before it is
        // put into a flag as text.
        _port = ntohs(address.sin_port);
    }
    ~HeldPort() { ::close(_fd); }
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

// Gives each test its own temporary folder with a good set of tables. The data directory is only
// named here, not created, so a test can tell from its existence whether a refused server got as
// far as making it.
class ServerMistakesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _resources = _temp.Path() + "/resources";
        PawmarkServerTest::WriteTestTables(_resources);
        _data = _temp.Path() + "/data";
    }

    // Runs the server with these flags after a fresh data directory and the test tables.
    ProgramResult Run(std::vector<std::string> flags) {
        std::vector<std::string> argv = {TestPaths::Program("pawmark-server"),
                                         "--data",
                                         _data,
                                         "--resource-root",
                                         _resources,
                                         "--listen",
                                         "127.0.0.1:0",
                                         "--metrics-listen",
                                         "none"};
        // The test's flags come after the defaults, so a case may give --listen or --resource-root
        // a second time. Those cases rely on the later value being the one the server uses.
        argv.insert(argv.end(), flags.begin(), flags.end());
        return RunProgram(argv, {}, 30.0);
    }

    TempDir _temp;
    std::string _resources;
    std::string _data;
};

TEST_F(ServerMistakesTest, EachBadSettingStopsTheServerNamingItBeforeAnythingIsCreated) {
    // Lives until the test returns, so its port stays taken while the case for a port in use runs.
    const HeldPort held;
    const std::string other = _temp.Path() + "/other";
    // Two made certificate sets: the certificate of one with the key of the other.
    fs::create_directories(other + "1");
    fs::create_directories(other + "2");
    // The cases below take tls/server.pem and tls/server-key.pem from under these two folders.
    // Each pair is valid by itself, so mixing them leaves the mismatch as the only mistake.
    PawmarkServer::EnsureTlsFiles(other + "1", "", "");
    PawmarkServer::EnsureTlsFiles(other + "2", "", "");
    Write(_temp.Path() + "/notpem.txt", "hello\n");
    Write(_temp.Path() + "/typo.json", "{\"lissten\": \"127.0.0.1:8443\"}");
    const PawmarkServer::Signing::KeyPair store = PawmarkServer::Signing::GenerateKeyPair();

    struct Case {
        const char* what;
        std::vector<std::string> flags;
        // The table expects 2 for an unknown flag or setting, a malformed HOST:PORT or a
        // certificate flag without its partner. It expects 1 where the value is read but cannot be
        // used, such as a port already taken or a file that is missing.
        int status;
        std::vector<std::string> said;  // each must appear in the output
    };
    const std::vector<Case> cases = {
        {"port out of range",
         {"--listen", "127.0.0.1:70000"},
         2,
         {"--listen", "127.0.0.1:70000", "HOST:PORT"}},
        {"listen without a port", {"--listen", "localhost"}, 2, {"--listen", "HOST:PORT"}},
        {"listen host that is no address", {"--listen", "my-laptop:8443"}, 1, {"my-laptop", "HOST:PORT"}},
        {"port in use",
         {"--listen", "127.0.0.1:" + std::to_string(held.Port())},
         1,
         {"Address already in use"}},
        {"port file in a missing folder",
         {"--port-file", _temp.Path() + "/nowhere/port"},
         1,
         {"--port-file", _temp.Path() + "/nowhere", "does not exist"}},
        {"log file in a missing folder",
         {"--log-file", _temp.Path() + "/nowhere/log"},
         1,
         {"--log-file", "does not exist"}},
        {"store key that is no key", {"--store-public-key", "not-a-key"}, 1, {"--store-public-key"}},
        {"store private key given as the public one",
         {"--store-public-key", store.privateKey},
         1,
         {"--store-public-key"}},
        {"missing certificate",
         {"--tls-cert", _temp.Path() + "/none.pem", "--tls-key", _temp.Path() + "/none.pem"},
         1,
         {"--tls-cert", "none.pem"}},
        {"certificate that is not PEM",
         {"--tls-cert", _temp.Path() + "/notpem.txt", "--tls-key", other + "1/tls/server-key.pem"},
         1,
         {"--tls-cert", "notpem.txt"}},
        {"key of another certificate",
         {"--tls-cert", other + "1/tls/server.pem", "--tls-key", other + "2/tls/server-key.pem"},
         1,
         {"--tls-key", "does not belong"}},
        {"certificate without its key", {"--tls-cert", other + "1/tls/server.pem"}, 2, {"--tls-key"}},
        {"missing resource root",
         {"--resource-root", _temp.Path() + "/no-resources"},
         1,
         {"resource root", "no-resources"}},
        {"unknown flag", {"--data-dir", "x"}, 2, {"--data-dir"}},
        {"unknown setting in the config file", {"--config", _temp.Path() + "/typo.json"}, 2, {"lissten"}},
    };
    for (const Case& c : cases) {
        // The cases share one data path, which works because none of them may create it. A
        // directory left by one case would also fail the existence check of the cases after it.
        const ProgramResult result = Run(c.flags);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.output;
        for (const std::string& text : c.said) {
            EXPECT_NE(result.output.find(text), std::string::npos) << c.what << ": no \"" << text << "\"\n"
                                                                   << result.output;
        }
        EXPECT_FALSE(fs::exists(_data)) << c.what << ": the data directory was made";
    }

    // A data directory that is a file is named, and the file is left as it was.
    Write(_data, "precious\n");
    // Run points --data at the file just written. This comes after the loop because the loop needs
    // the path to be absent.
    const ProgramResult onFile = Run({});
    EXPECT_EQ(onFile.status, 1) << onFile.output;
    EXPECT_NE(onFile.output.find("--data " + _data + " is not a folder"), std::string::npos) << onFile.output;
    EXPECT_EQ(PawmarkAppTest::ReadFile(_data), "precious\n");
}

// Broken game data stops the server with the table and the reason; it never serves neutral cats.
TEST_F(ServerMistakesTest, ABrokenContentTableStopsTheServerNamingTheTable) {
    struct Case {
        const char* table;
        std::optional<std::string> text;  // nothing: the file is removed
        std::string said;
    };
    // An empty string and no string are different cases: cattributes_pattern is written as a file
    // of zero bytes and must be called empty, while shop_luckybox is removed and must be called
    // missing. The other rows hold text that fails at a later stage, from parsing to the checks on
    // single rows.
    const std::vector<Case> cases = {
        {"cattributes_eye_color", "[{\"index\": 1,", "cattributes_eye_color.json does not parse"},
        {"cattributes_fur", "[]", "cattributes_fur.json has no rows"},
        {"cattributes_pattern", "", "cattributes_pattern.json is empty"},
        {"shop_luckybox", std::nullopt, "shop_luckybox.json is missing"},
        {"cat_purebred",
         "[{\"index\":1,\"grade\":5,\"count\":3,\"pattern\":99,\"eye_color_l\":1,\"eye_color_r\":2,"
         "\"personality\":3,\"name\":\"royal\"}]",
         "cat_purebred.json: row 1 has pattern 99"},
        {"cattributes_base_color",
         "[{\"index\":1,\"grade\":1,\"name\":\"a\",\"color\":\"1,2,3\"},"
         "{\"index\":1,\"grade\":1,\"name\":\"b\",\"color\":\"1,2,3\"}]",
         "appears twice"},
    };
    for (const Case& c : cases) {
        // Writes the good tables again for every case, which undoes the damage of the case before.
        // Each run therefore sees exactly one broken table, and the message can only be about that
        // one.
        PawmarkServerTest::WriteTestTables(_resources);
        const std::string path = _resources + "/Contents/" + c.table + ".json";
        if (c.text) {
            Write(path, *c.text);
        } else {
            fs::remove(path);
        }
        const ProgramResult result = Run({});
        EXPECT_EQ(result.status, 1) << c.table << "\n" << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << c.table << "\n" << result.output;
        EXPECT_FALSE(fs::exists(_data)) << c.table;
    }
}

// One server per data directory and per port: a second one refuses at once while the first keeps
// answering every request.
TEST_F(ServerMistakesTest, ASecondServerOnTheSameDataOrPortRefusesAndTheFirstKeepsServing) {
    ServerProcess first(_data, _resources, {"--metrics-listen", "none"});
    first.Start();
    // Shared with the traffic thread, which reads stop and raises the two counters while this
    // thread reads them, so all three are atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::atomic<int> lost{0};
    // Until the join below, the checks are EXPECT and not ASSERT. An ASSERT would return from the
    // test with the thread still joinable, and destroying such a std::thread terminates the whole
    // test program.
    std::thread traffic([&] {
        GameClient client(first.Port(), first.CaPath());
        // The condition picks the counter and the increment applies to whichever was picked, so
        // each request lands in exactly one of answered and lost.
        while (!stop) {
            (client.Get("/healthz").status == 200 ? answered : lost)++;
        }
    });

    // Run asks for port 0, so this server gets a free port and the shared data directory is the
    // only conflict.
    const ProgramResult sameData = Run({});
    EXPECT_EQ(sameData.status, 1) << sameData.output;
    EXPECT_NE(
        sameData.output.find("in use by another pawmark-server (pid " + std::to_string(first.Pid()) + ")"),
        std::string::npos)
        << sameData.output;

    // The reverse case: a data directory of its own and the port of the first server. The
    // directory must still be absent afterwards, so the port has to be refused before anything is
    // made.
    const std::string otherData = _temp.Path() + "/other-data";
    const ProgramResult samePort =
        RunProgram({TestPaths::Program("pawmark-server"), "--data", otherData, "--resource-root", _resources,
                    "--listen", "127.0.0.1:" + std::to_string(first.Port()), "--metrics-listen", "none"},
                   {}, 30.0);
    EXPECT_EQ(samePort.status, 1) << samePort.output;
    EXPECT_NE(samePort.output.find("Address already in use"), std::string::npos) << samePort.output;
    EXPECT_FALSE(fs::exists(otherData));

    // The count is taken after both refusals. At most one request can be under way at this moment,
    // so 20 more answers need requests sent after the second servers were turned away. The loop
    // allows 2000 waits of 5 ms, about ten seconds.
    const int before = answered.load();
    // The first server still answers after both refusals (bounded: a dead server fails the count below).
    for (int i = 0; i < 2000 && answered.load() < before + 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(answered.load(), before + 20);
    // The traffic must end before the first server is stopped. A request sent during the shutdown
    // could go unanswered and would be counted as lost.
    stop = true;
    traffic.join();
    EXPECT_EQ(lost.load(), 0);
    EXPECT_EQ(first.Stop(), 0);
}

// Started together on a fresh directory, one server runs and its certificate verifies against the CA
// file that is left; the other refuses.
TEST_F(ServerMistakesTest, TwoServersStartedAtOnceOnAFreshDirectoryLeaveOneConsistentCa) {
    // The port files go into this directory, and a port file in a folder that does not exist is
    // refused, so it has to be there before either server starts.
    fs::create_directories(_data);
    std::vector<std::string> argv = {TestPaths::Program("pawmark-server"),
                                     "--data",
                                     _data,
                                     "--resource-root",
                                     _resources,
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--metrics-listen",
                                     "none",
                                     "--port-file",
                                     ""};
    // The last argument is the value of --port-file and the only difference between the two
    // servers. Both ask for port 0, so they compete for the data directory and not for a port.
    argv.back() = _data + "/port-a";
    PawmarkAppTest::BackgroundProgram a(argv, {}, _temp.Path() + "/a.out");
    argv.back() = _data + "/port-b";
    PawmarkAppTest::BackgroundProgram b(argv, {}, _temp.Path() + "/b.out");
    std::string portText;
    for (int i = 0; i < 1000 && portText.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Only the winner is expected to write a port, so joining the two texts gives its number
        // whichever server won. The loop waits about 20 seconds at most.
        portText = PawmarkAppTest::ReadFile(_data + "/port-a") + PawmarkAppTest::ReadFile(_data + "/port-b");
    }
    ASSERT_FALSE(portText.empty());
    // The loser ends by itself; the winner serves with a certificate that the CA file verifies.
    for (int i = 0; i < 500 && a.Running() && b.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Exactly one must still be running: the values are equal both when the two servers live on
    // and when both have ended.
    EXPECT_NE(a.Running(), b.Running());
    const std::string refusal = PawmarkAppTest::ReadFile(_temp.Path() + (a.Running() ? "/b.out" : "/a.out"));
    EXPECT_NE(refusal.find("in use by another pawmark-server"), std::string::npos) << refusal;
    // The client trusts the CA file now on disk. If the losing server had overwritten it, the
    // winner's certificate would no longer verify and the request would fail.
    GameClient client(std::stoi(portText), _data + "/tls/ca.pem");
    EXPECT_EQ(client.Get("/healthz").status, 200);
}

// A deleted CA file is reported, not silently replaced by one that no client trusts.
TEST_F(ServerMistakesTest, ADeletedCaFileIsReportedUnlessReplacingItIsAsked) {
    {
        // A normal first run creates the certificate files. It is stopped before the block ends,
        // so the data directory is free for the runs that follow.
        ServerProcess server(_data, _resources, {"--metrics-listen", "none"});
        server.Start();
        ASSERT_EQ(server.Stop(), 0);
    }
    const std::string certificate = PawmarkAppTest::ReadFile(_data + "/tls/server.pem");
    fs::remove(_data + "/tls/ca.pem");
    const ProgramResult refused = Run({});
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find(_data + "/tls/ca.pem"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("--replace-ca"), std::string::npos) << refused.output;
    // The refusal must leave the folder as it found it: no new CA file, and the server certificate
    // the same byte for byte.
    EXPECT_FALSE(fs::exists(_data + "/tls/ca.pem"));
    EXPECT_EQ(PawmarkAppTest::ReadFile(_data + "/tls/server.pem"), certificate);

    ServerProcess replaced(_data, _resources, {"--metrics-listen", "none", "--replace-ca", "true"});
    replaced.Start();  // its own client verifies against the new CA file
    // A new CA cannot vouch for a certificate signed by the old one, so the server certificate has
    // to change together with it.
    EXPECT_NE(PawmarkAppTest::ReadFile(_data + "/tls/server.pem"), certificate);
    EXPECT_EQ(replaced.Stop(), 0);
}

}  // namespace
