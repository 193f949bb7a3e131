// The README's by-hand play blocks, pasted as written into a shell: the server block once, the bot's
// tour three times on that one server, then the stop line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/game/app/ProgramRun.h"
#include "tests/server/ServerHarness.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using PawmarkAppTest::ReadFile;

// The fenced blocks of the README's section that starts with `heading` and ends at `end`.
std::vector<std::string> BlocksBetween(const std::string& text, const std::string& heading,
                                       const std::string& end) {
    std::vector<std::string> blocks;
    const size_t from = text.find(heading);
    // A heading that is not found leaves from at npos, so this search fails as well. The check
    // below then returns no blocks before substr could throw on an npos start.
    const size_t to = text.find(end, from);
    if (from == std::string::npos || to == std::string::npos) return blocks;
    std::istringstream lines(text.substr(from, to - from));
    std::string line;
    std::string block;
    bool inside = false;
    while (std::getline(lines, line)) {
        // Any line that begins with three backticks flips the state, so an opening fence with a
        // language name counts too. A block is stored only at its closing fence, and one still
        // open when the section ends is dropped.
        if (line.rfind("```", 0) == 0) {
            if (inside) blocks.push_back(block);
            block.clear();
            inside = !inside;
        } else if (inside) {
            block += line + "\n";
        }
    }
    return blocks;
}

// Returns a pointer into the caller's vector, valid only while that vector is alive and unchanged.
// The first match wins, and null means that no block starts with the text.
const std::string* BlockStartingWith(const std::vector<std::string>& blocks, const std::string& text) {
    for (const std::string& block : blocks) {
        if (block.rfind(text, 0) == 0) return &block;
    }
    return nullptr;
}

TEST(ReadmePlayBlockTest, TheByHandBlocksPlayTheTourThreeTimesOnOneServer) {
    const std::vector<std::string> blocks =
        BlocksBetween(ReadFile(std::string(PAWMARK_TEST_SOURCE_DIR) + "/README.md"),
                      "By hand, against a local server", "The server prints the path");
    const std::string* server = BlockStartingWith(blocks, "bin=");
    const std::string* bot = BlockStartingWith(blocks, "$bin/pawmark-bot ");
    const std::string* stop = BlockStartingWith(blocks, "kill ");
    ASSERT_TRUE(server && bot && stop) << "the README's by-hand section lost a block";

    const PawmarkServerTest::TempDir home;
    const std::string script = home.Path() + "/play.sh";
    // The exit status tells where the script stopped: 30 for the cd, 20 for a server block that
    // left no port, 11 to 13 for tours 1 to 3. The closing wait hands on the server's own exit
    // status, so a server that ends badly fails the run too. The temporary stream closes at the
    // end of this statement, so bash finds the whole script on disk.
    std::ofstream(script) << "cd '" << PAWMARK_TEST_SOURCE_DIR << "' || exit 30\n"
                          << *server << "[ -n \"$port\" ] || exit 20\n"
                          << "for run in 1 2 3; do\n{\n"
                          << *bot << "} || exit $((10 + run))\ndone\n"
                          << *stop << "wait \"$(cat \"$data/server.pid\")\"\n";
    PawmarkAppTest::ProgramEnvironment environment;
    environment.set = {{"PAWMARK_BIN", PawmarkTest::TestPaths::BinaryDir()},
                       {"HOME", home.Path()},
                       {"XDG_DATA_HOME", home.Path() + "/share"},
                       {"XDG_CONFIG_HOME", home.Path() + "/config"}};
    const std::string data = home.Path() + "/share/pawmark-by-hand";
    // Whatever ends the script early, the server it started in the background does not outlive the test.
    struct StopLeftServer {
        // The object is declared after home and so destroyed before it, while the pid file still
        // exists. Its destructor also runs when an ASSERT returns early.
        std::string pidFile;
        ~StopLeftServer() {
            const pid_t pid = static_cast<pid_t>(std::atoi(ReadFile(pidFile).c_str()));
            // atoi gives 0 for text without a number, and kill with a pid of 0 or below would
            // signal a whole process group, so those values return here.
            if (pid <= 0 || !PawmarkAppTest::ProcessAlive(pid)) return;
            ::kill(pid, SIGTERM);
            // Up to 100 waits of 50 ms give the server about five seconds to end on SIGTERM before
            // SIGKILL.
            for (int i = 0; i < 100 && PawmarkAppTest::ProcessAlive(pid); ++i) ::usleep(50000);
            if (PawmarkAppTest::ProcessAlive(pid)) ::kill(pid, SIGKILL);
        }
    } stopLeftServer{data + "/server.pid"};
    const PawmarkAppTest::ProgramResult result =
        PawmarkAppTest::RunProgram({"/bin/bash", script}, environment, 240.0);
    ASSERT_EQ(result.status, 0) << result.output << "\nserver output:\n"
                                << ReadFile(data + "/server.out") << "\nlast tour:\n"
                                << ReadFile(data + "/tour.jsonl");

    size_t tours = 0;
    for (size_t at = result.output.find("tour done"); at != std::string::npos;
         at = result.output.find("tour done", at + 1)) {
        ++tours;
    }
    EXPECT_EQ(tours, 3u) << result.output;
    // Three bots, three new accounts, each key saved in its own folder.
    size_t bots = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().filename().string().rfind("bot.", 0) == 0) ++bots;
    }
    EXPECT_EQ(bots, 3u);
    struct stat info {};
    ASSERT_EQ(::stat((data + "/store.key").c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The bot's output is events only; the server's lines went to its own file.
    std::istringstream events(ReadFile(data + "/tour.jsonl"));
    std::string line;
    std::string last;
    // Each line must open as an event object, and the final one is kept because the end event has
    // to close the file.
    while (std::getline(events, line)) {
        EXPECT_EQ(line.rfind("{\"event\":", 0), 0u) << line;
        last = line;
    }
    EXPECT_NE(last.find("\"event\":\"end\",\"failed\":0"), std::string::npos) << last;
    EXPECT_NE(ReadFile(data + "/server.out").find("listening on https://127.0.0.1:"), std::string::npos);
    EXPECT_NE(ReadFile(data + "/server.out").find("stopped"), std::string::npos)
        << "the stop line ended the server";
}

}  // namespace
