// The load generator against a server that is killed halfway through the run: it still prints its
// report, counts the requests that got no reply and says the server is gone.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestPaths.h"

namespace PawmarkServerTest {
namespace {

class LoadRunTest : public ServerFixture {};

TEST_F(LoadRunTest, ReportsWhenTheServerIsKilledMidRun) {
    StartServer({"--threads", "4"});
    const pid_t serverPid = server->Pid();
    const std::string command = PawmarkTest::TestPaths::BinaryDir() + "/pawmark-loadgen --port " +
                                std::to_string(server->Port()) + " --ca " + server->CaPath() +
                                " --clients 6 --seconds 4 --prefix gone --server-pid " +
                                std::to_string(serverPid) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);

    // The run starts once every account exists; the last one made is gone5.
    Player probe;
    probe.id = "gone5";
    bool made = false;
    for (int i = 0; i < 200 && !made; ++i) {
        made = client->Signed(probe, NetworkProtocolType::LOGIN, CheckData(NetworkProtocolType::LOGIN))
                   .ErrorCodeValue() == 2;
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(made) << "the load generator made no accounts";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server->Kill();

    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "requests went unanswered\n" << output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(output, found, std::regex(R"((\d+) unanswered)"))) << output;
    EXPECT_GT(std::stoull(found[1]), 0u) << output;
    ASSERT_TRUE(std::regex_search(output, found, std::regex(R"(\nall +(\d+) requests)"))) << output;
    EXPECT_GT(std::stoull(found[1]), 0u) << "answered before the kill\n" << output;
    EXPECT_NE(output.find("6 clients"), std::string::npos) << output;
    EXPECT_NE(output.find("server: process " + std::to_string(serverPid) + " gone"), std::string::npos)
        << output;
    EXPECT_NE(output.find("loadgen: "), std::string::npos) << output;
}

}  // namespace
}  // namespace PawmarkServerTest
