// The load tool against a real server: it makes its accounts, drives the server and reports figures.
#include <cstdio>
#include <cstdlib>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestPaths.h"

namespace PawmarkServerTest {
namespace {

// Runs the built load tool as a child process against the fixture's live server, then checks its
// exit status, its printed report and an account it leaves behind.
class LoadToolTest : public ServerFixture {};

TEST_F(LoadToolTest, ReportsRatesAndLatencies) {
    StartServer({"--threads", "4"});
    // popen passes on standard output only, so 2>&1 adds the tool's error output and a failed
    // check below can show it.
    const std::string command = PawmarkTest::TestPaths::BinaryDir() + "/pawmark-loadgen --port " +
                                std::to_string(server->Port()) + " --ca " + server->CaPath() +
                                " --clients 3 --seconds 1 --prefix smoke 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // The loop above has read to the end of the output; pclose then waits for the tool and gives 0
    // only for a normal exit with code 0.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_NE(output.find("3 clients"), std::string::npos) << output;
    EXPECT_NE(output.find("0 errors"), std::string::npos) << output;
    for (const char* line : {"all", "heartbeat", "login", "snack"}) {
        EXPECT_NE(output.find(line), std::string::npos) << output;
    }
    EXPECT_NE(output.find("req/s"), std::string::npos);
    EXPECT_NE(output.find("p99"), std::string::npos);
    // The accounts it made exist.
    Player probe;
    // The id starts with the --prefix value from the command line.
    probe.id = "smoke0";
    EXPECT_EQ(client->Signed(probe, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN))
                  .ErrorCodeValue(),
              2);
}

}  // namespace
}  // namespace PawmarkServerTest
