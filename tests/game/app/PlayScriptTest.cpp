/*
 * Runs play.sh from start to finish and checks the processes and files it manages. Play writes a
 * bot script and builds the command, the test runs it to its end or in the background, and
 * ServerPid takes the local server's process id from the printed output so that its life can be
 * followed. The tests cover a local server that ends with its game, accounts kept between runs, an
 * interrupt, a second player sharing the server, a remote server, and a start with no display.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "tests/game/app/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace PawmarkAppTest {
namespace {

namespace fs = std::filesystem;

// ./play.sh on the programs of this build (so it skips the installer and the release build), in a
// fresh home with no display.
class PlayScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The script and the programs it starts inherit these folders, so the local server's data
        // lands under home too.
        environment.set = {{"HOME", home.path()},
                           {"XDG_DATA_HOME", home.path() + "/data"},
                           {"XDG_CONFIG_HOME", home.path() + "/config"}};
        environment.unset = {"DISPLAY", "WAYLAND_DISPLAY", "PAWMARK_RESOURCE_ROOT"};
    }

    // Returns the command with play.sh as its first element; tests put further options at begin()
    // + 1, right behind it. The name keeps the script files of one test apart.
    std::vector<std::string> Play(const std::string& scriptText, const std::string& name) {
        const std::string script = home.path() + "/" + name + ".bot";
        // The unnamed stream is closed at the end of this statement, so the script is complete
        // before play.sh reads it.
        std::ofstream(script) << scriptText;
        return {PawmarkTest::TestPaths::SourceDir() + "/play.sh", "--build-dir",
                fs::path(PawmarkTest::TestPaths::BinaryDir()).parent_path().string(), "--script", script};
    }

    // The local server's process id, from the line play.sh prints when it has started one.
    static pid_t ServerPid(const std::string& output) {
        // From "local server on port 40123 (pid 812" it returns 812. Without such a line it
        // returns -1, which the tests also use as a sign that no local server was started.
        std::smatch match;
        const std::regex line(R"(local server on port \d+ \(pid (\d+))");
        return std::regex_search(output, match, line) ? static_cast<pid_t>(std::stol(match[1])) : -1;
    }

    std::string LocalDir() const { return home.path() + "/data/pawmark-local"; }

    // Belongs to the fixture, so it outlives the background programs that are local to a test body
    // and still write into it.
    ScratchDir home;
    ProgramEnvironment environment;
};

TEST_F(PlayScriptTest, HeadlessPlayKeepsTheAccountAcrossRunsAndLeavesNoServer) {
    const ProgramResult first =
        RunProgram(Play("signup player1\nlogin\nfree_box\nexpect cats >= 1\n", "first"), environment, 120);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find(R"("command":"signup","result":"completed")"), std::string::npos)
        << first.output;
    const pid_t firstServer = ServerPid(first.output);
    ASSERT_GT(firstServer, 0) << first.output;
    // play.sh must have stopped its server by the time it returns, and removed the pid file with
    // it.
    EXPECT_FALSE(ProcessAlive(firstServer));
    EXPECT_FALSE(fs::exists(LocalDir() + "/server.pid"));
    const std::string storeKey = ReadFile(LocalDir() + "/store.key");
    EXPECT_FALSE(storeKey.empty());
    // The folder holds the store key, so its permissions are owner-only.
    EXPECT_EQ(fs::status(LocalDir()).permissions() & fs::perms::all, fs::perms::owner_all);

    // The second run signs in from the same account files to the same ledger: the cat is still there.
    const ProgramResult second = RunProgram(Play("login\nexpect cats >= 1\n", "second"), environment, 120);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find(R"("user_id":"player1")"), std::string::npos) << second.output;
    // The key must stay the same between runs, not be created anew for the existing ledger.
    EXPECT_EQ(ReadFile(LocalDir() + "/store.key"), storeKey);
    const pid_t secondServer = ServerPid(second.output);
    ASSERT_GT(secondServer, 0);
    EXPECT_FALSE(ProcessAlive(secondServer));

    // A script that fails is the run's exit status.
    const ProgramResult failing = RunProgram(Play("login\nexpect cats >= 99\n", "failing"), environment, 120);
    // The login works and the expectation of 99 cats does not hold; the server must be stopped on
    // this path as well.
    EXPECT_NE(failing.status, 0) << failing.output;
    EXPECT_FALSE(ProcessAlive(ServerPid(failing.output)));
}

TEST_F(PlayScriptTest, InterruptStopsTheGameAndTheServer) {
    const std::string outputFile = home.path() + "/play.out";
    BackgroundProgram play(Play("signup waiter\nwait 60\n", "waiting"), environment, outputFile);
    pid_t server = -1;
    // Polls for up to 400 * 50 ms = 20 seconds. It waits for the signup result rather than the
    // server's own line, so the interrupt arrives while the game is connected and busy with "wait
    // 60".
    for (int i = 0; i < 400 && server < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (ReadFile(outputFile).find(R"("command":"signup","result")") != std::string::npos) {
            server = ServerPid(ReadFile(outputFile));
        }
    }
    ASSERT_GT(server, 0) << ReadFile(outputFile);
    ASSERT_TRUE(ProcessAlive(server));
    // Ctrl-C in a terminal goes to the whole foreground group.
    kill(-play.pid(), SIGINT);
    // Signal 0 sends nothing more, so the interrupt alone must bring the script to its end.
    EXPECT_NE(play.Stop(0, 20.0), -1) << "play.sh did not end after the interrupt";
    EXPECT_FALSE(ProcessAlive(server)) << ReadFile(outputFile);
}

TEST_F(PlayScriptTest, ASecondPlayerJoinsTheRunningServerAndLeavesItToTheFirst) {
    const std::string firstOutput = home.path() + "/first.out";
    BackgroundProgram first(Play("signup host1\nlogin\nfree_box\nwait 60\n", "host"), environment,
                            firstOutput);
    pid_t server = -1;
    for (int i = 0; i < 400 && server < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The result of free_box shows that the host has signed up and logged in, so the server is
        // in full use when the guest arrives.
        if (ReadFile(firstOutput).find(R"("command":"free_box","result")") != std::string::npos) {
            server = ServerPid(ReadFile(firstOutput));
        }
    }
    ASSERT_GT(server, 0) << ReadFile(firstOutput);

    std::vector<std::string> second = Play("signup guest2\nlogin\nshop\n", "guest");
    // The player number gives the guest its own folder, player2, next to the host's files.
    second.insert(second.begin() + 1, {"--player", "2"});
    const ProgramResult guest = RunProgram(second, environment, 120);
    ASSERT_EQ(guest.status, 0) << guest.output;
    EXPECT_NE(guest.output.find("joining the local server"), std::string::npos) << guest.output;
    EXPECT_EQ(ServerPid(guest.output), -1) << "the second player started a server of its own";
    EXPECT_TRUE(fs::exists(LocalDir() + "/player2"));
    // The guest's end leaves the host's server running; the host's end stops it.
    EXPECT_TRUE(ProcessAlive(server));
    // Ending the host is what stops the shared server, although the guest had used it too.
    first.Stop(SIGTERM, 20.0);
    EXPECT_FALSE(ProcessAlive(server)) << ReadFile(firstOutput);
}

TEST_F(PlayScriptTest, ARemoteServerIsPlayedWithoutALocalOne) {
    // The "remote" server is one this test starts on its own data folder.
    const std::string data = home.path() + "/remote";
    const std::string portFile = home.path() + "/remote.port";
    // Listens on a port chosen by the system and reports it in the port file, which the loop below
    // polls for up to 10 seconds.
    BackgroundProgram remote({PawmarkTest::TestPaths::BinaryDir() + "/pawmark-server", "--listen",
                              "127.0.0.1:0", "--port-file", portFile, "--data", data, "--log-file", "none"},
                             environment, home.path() + "/remote.out");
    std::string port;
    for (int i = 0; i < 200 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = ReadFile(portFile);
    }
    while (!port.empty() && (port.back() == '\n' || port.back() == ' ')) port.pop_back();
    ASSERT_FALSE(port.empty()) << ReadFile(home.path() + "/remote.out");

    std::vector<std::string> play = Play("signup faraway\nlogin\n", "remote");
    // The server made its own certificate authority in its data folder, so the client is told
    // where to find it.
    play.insert(play.begin() + 1, {"--server", "localhost:" + port, "--ca-file", data + "/tls/ca.pem"});
    const ProgramResult result = RunProgram(play, environment, 120);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(R"("command":"login","result":"completed")"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(LocalDir())) << "a remote game made local server files";
    // Its account files are in the usual data folder.
    EXPECT_TRUE(fs::exists(home.path() + "/data/pawmark"));
}

TEST_F(PlayScriptTest, WithoutADisplayTheWindowedGameSaysWhatToDoInOneLine) {
    // Without --script this asks for the windowed game, which cannot start because SetUp has
    // removed the display variables.
    const ProgramResult result =
        RunProgram({PawmarkTest::TestPaths::SourceDir() + "/play.sh", "--build-dir",
                    fs::path(PawmarkTest::TestPaths::BinaryDir()).parent_path().string()},
                   environment);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
    // The refusal must not leave a local server registered behind it.
    EXPECT_FALSE(fs::exists(LocalDir() + "/server.pid"));
}

}  // namespace
}  // namespace PawmarkAppTest
