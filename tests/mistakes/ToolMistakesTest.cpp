// The bot, the client and the tools under a newcomer's mistakes: a message naming the cause, a non-zero
// exit, and nothing made on the server or on disk that should not be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/game/app/ProgramRun.h"
#include "tests/server/ServerHarness.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using PawmarkAppTest::ProgramEnvironment;
using PawmarkAppTest::ProgramResult;
using PawmarkAppTest::ReadFile;
using PawmarkAppTest::RunProgram;
using PawmarkServerTest::GameClient;
using PawmarkServerTest::ServerProcess;
using PawmarkServerTest::TempDir;
using PawmarkTest::TestPaths;

// Overwrites the file and closes it before returning, so a program run next reads the full text. A
// missing parent folder is not created.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A plain search for the exact text, case included, anywhere in the captured output.
bool Says(const ProgramResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
}

// No settings file of the person running the tests is read.
ProgramEnvironment CleanEnvironment(const std::string& home) {
    ProgramEnvironment environment;
    // Home, settings and data folders all lie under the given folder, so what a program reads or
    // writes by default stays inside the test's temporary directory.
    environment.set = {
        {"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}};
    // With both variables unset, a program started from a desktop session cannot find its display,
    // and the result is the same on a machine without one.
    environment.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    return environment;
}

TEST(ToolMistakesTest, EveryProgramAnswersVersion) {
    for (const char* program : {"pawmark", "pawmark-bot", "pawmark-server", "pawmark-storekey",
                                "pawmark-soundgen", "pawmark-loadgen"}) {
        if (!fs::exists(TestPaths::Program(program))) continue;  // a build without that program
        const ProgramResult result = RunProgram({TestPaths::Program(program), "--version"}, {}, 30.0);
        EXPECT_EQ(result.status, 0) << program << "\n" << result.output;
        EXPECT_TRUE(Says(result, program)) << program << "\n" << result.output;
    }
}

TEST(ToolMistakesTest, StoreKeyWritesAPrivateFileAndRefusesWhatItCannotDo) {
    const TempDir dir;
    const std::string key = dir.Path() + "/store.key";
    const ProgramResult made = RunProgram({TestPaths::Program("pawmark-storekey"), "--out", key});
    ASSERT_EQ(made.status, 0) << made.output;
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    // Only the owner may read or write the file; the mask removes the file type bits from the mode
    // first.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = ReadFile(key);
    // The file must open with the private key and hold the public key at the start of a later
    // line, which the newline in the search ensures. The program's output may show the public key
    // only.
    EXPECT_EQ(text.rfind("private_key: ", 0), 0u) << text;
    EXPECT_NE(text.find("\npublic_key: "), std::string::npos) << text;
    EXPECT_FALSE(Says(made, "private_key")) << "the private key stays in the file";
    EXPECT_TRUE(Says(made, "public_key: "));

    struct Case {
        const char* what;
        std::vector<std::string> args;
        // A path that cannot be written, because the file exists or its folder does not, ends with
        // 1. Arguments that make no sense end with 2.
        int status;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"an existing key file", {"--out", key}, 1, "already exists"},
        {"a missing folder", {"--out", dir.Path() + "/nowhere/store.key"}, 1, "nowhere"},
        {"an unknown argument", {"store.key"}, 2, "unknown argument \"store.key\""},
        {"--out without a file", {"--out"}, 2, "--out needs a file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {TestPaths::Program("pawmark-storekey")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = RunProgram(argv);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.output;
        EXPECT_TRUE(Says(result, c.said)) << c.what << "\n" << result.output;
    }
    // Compares the whole text with the first run's, so a refusal that had already truncated or
    // rewritten the key would show.
    EXPECT_EQ(ReadFile(key), text) << "the existing key is kept";
    EXPECT_FALSE(fs::exists(dir.Path() + "/nowhere"));
    // The bare argument store.key is a relative path, so a program that took it for the output
    // file would have left it in the working directory of the tests.
    EXPECT_FALSE(fs::exists("store.key"));
}

TEST(ToolMistakesTest, SoundGenRefusesFlagsItDoesNotKnowInsteadOfWritingThere) {
    if (!fs::exists(TestPaths::Program("pawmark-soundgen")))
        GTEST_SKIP() << "built without the sound generator";
    const TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // Each row is wrong in one way, and the rows that name an existing root use the temporary
    // folder, which must still be empty at the end.
    const std::vector<Case> cases = {
        {{"--onyl", "Sound/Cat/meow"}, "unknown flag \"--onyl\""},
        {{dir.Path(), dir.Path() + "/second"}, "one resource root only"},
        {{dir.Path() + "/missing"}, "is not a folder"},
        {{dir.Path(), "--only"}, "--only needs a resource path"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {TestPaths::Program("pawmark-soundgen")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = RunProgram(argv);
        EXPECT_EQ(result.status, 2) << c.said << "\n" << result.output;
        EXPECT_TRUE(Says(result, c.said)) << result.output;
    }
    EXPECT_TRUE(fs::is_empty(dir.Path())) << "nothing was written";
    // A mistyped flag taken for the resource root would create a folder of that name in the
    // working directory, so its absence is checked there as well.
    EXPECT_FALSE(fs::exists("--onyl"));
}

TEST(ToolMistakesTest, LoadGeneratorNamesWhatIsWrongBeforeItMakesAnyAccount) {
    if (!fs::exists(TestPaths::Program("pawmark-loadgen")))
        GTEST_SKIP() << "built without the load generator";
    const TempDir dir;
    // The file only has to be readable. The last case gets past the check of the CA file with it
    // and fails at the connection, before any certificate is compared.
    Write(dir.Path() + "/ca.pem", "any\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    // Asking for help is the one success. Mistakes in the arguments end with 2, and a run that
    // starts but finds nobody on port 1 ends with 1.
    const std::vector<Case> cases = {
        {{"-h"}, 0, "usage: pawmark-loadgen"},
        {{"--ca", dir.Path() + "/ca.pem", "--bogus"}, 2, "unknown argument \"--bogus\""},
        {{"--port", "8443"}, 2, "--ca FILE is needed"},
        {{"--ca"}, 2, "--ca needs a value"},
        {{"--ca", dir.Path() + "/none.pem"}, 2, "cannot read the CA file"},
        {{"--ca", dir.Path() + "/ca.pem", "--port", "1", "--seconds", "0.1"}, 1, "Connection refused"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {TestPaths::Program("pawmark-loadgen")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = RunProgram(argv, {}, 30.0);
        EXPECT_EQ(result.status, c.status) << c.said << "\n" << result.output;
        EXPECT_TRUE(Says(result, c.said)) << result.output;
    }
}

// The client shares the bot's settings, so both refuse the same files at start.
TEST(ToolMistakesTest, ClientRefusesUnknownSettingsAndUnusableFiles) {
    const TempDir dir;
    Write(dir.Path() + "/typo.json", "{\"server_prot\": 8443}");
    Write(dir.Path() + "/notca.pem", "not a certificate\n");
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{"--settings", dir.Path() + "/typo.json"}, "unknown setting \"server_prot\""},
        {{"--ca-file", dir.Path() + "/none.pem"}, "--ca-file " + dir.Path() + "/none.pem"},
        {{"--ca-file", dir.Path() + "/notca.pem"}, "holds no PEM certificate"},
        {{"--store-key-file", dir.Path() + "/none.key"}, "--store-key-file"},
        {{"--resource-root", dir.Path() + "/none"}, "--resource-root"},
    };
    // Two programs and five cases make ten runs with the same data folder path. It must be absent
    // after each of them, so a folder made by one run would fail the later ones too.
    for (const char* program : {"pawmark", "pawmark-bot"}) {
        for (const Case& c : cases) {
            // The fixed arguments are good ones, which leaves the case's own file or folder as the
            // only thing to refuse.
            std::vector<std::string> argv = {TestPaths::Program(program), "--headless", "--data-dir",
                                             dir.Path() + "/data"};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const ProgramResult result = RunProgram(argv, CleanEnvironment(dir.Path()), 30.0);
            EXPECT_EQ(result.status, 2) << program << " " << c.said << "\n" << result.output;
            EXPECT_TRUE(Says(result, c.said)) << program << "\n" << result.output;
            EXPECT_FALSE(fs::exists(dir.Path() + "/data")) << program << " " << c.said;
        }
    }
}

// Each test gets a fresh server with no accounts, so the ids used in one test cannot collide with
// those of another. The tests run the bot as a separate program and then ask the same server what
// really happened.
class BotMistakesTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<ServerProcess>(dir.Path() + "/server", TestPaths::ResourceRoot(),
                                                 std::vector<std::string>{"--metrics-listen", "none"});
        server->Start();
    }

    // The script is written to the same play.bot each time, so runs must follow one another. That
    // file name is what the messages such as play.bot:2 refer to. The parameter more holds flags
    // and values in pairs.
    ProgramResult Bot(const std::string& dataDir, const std::string& script,
                      std::vector<std::string> more = {}) {
        const std::string scriptPath = dir.Path() + "/play.bot";
        Write(scriptPath, script);
        std::vector<std::string> argv = {TestPaths::Program("pawmark-bot"),
                                         "--server-host",
                                         "localhost",
                                         "--server-port",
                                         std::to_string(server->Port()),
                                         "--ca-file",
                                         server->CaPath(),
                                         "--data-dir",
                                         dataDir,
                                         "--script",
                                         scriptPath,
                                         "--command-timeout",
                                         "10"};
        // Overrides replace the value in place and do not add the flag twice: the pair
        // --server-port and 1 turns the real port into 1. A flag that is not in the list above is
        // ignored, as is a last flag without a value. Every flag in the list is followed by its
        // value, so writing to the next element stays in range.
        for (size_t i = 0; i + 1 < more.size(); i += 2) {
            const auto at = std::find(argv.begin(), argv.end(), more[i]);
            if (at != argv.end()) *(at + 1) = more[i + 1];
        }
        return RunProgram(argv, CleanEnvironment(dir.Path()), 60.0);
    }

    // Whether the server would still give this id to a new account.
    bool IdIsFree(const std::string& id) {
        // The question is asked by making an account, so a yes uses up the id: a second call with
        // the same id on the same server gets no. Call it once per id, after the bot has run,
        // unless the id is meant to become taken.
        GameClient client(server->Port(), server->CaPath());
        PawmarkServerTest::Player player = PawmarkServerTest::NewPlayer("x");
        player.id = id;
        return client
            .Apply(player, PawmarkServerTest::NetworkProtocolType::CREATE_ACCOUNT,
                   Engine::JsonValue::MakeObject())
            .done;
    }

    // Declared before the server, so it is destroyed after it, and the process is gone before the
    // folder that holds its data is removed.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

// Mistakes found before the first command: the account is never made.
TEST_F(BotMistakesTest, NothingIsSentWhenTheScriptOrTheDataDirectoryIsWrong) {
    // An ordinary file in the middle of a path makes it impossible to create a folder below it,
    // which the last case uses.
    Write(dir.Path() + "/file", "x");
    struct Case {
        const char* what;
        std::string dataDir;
        std::string script;
        std::vector<std::string> said;
    };
    // Every script starts with a valid signup, and in the first five the mistake comes on a later
    // line. If the bot ran lines as it read them, the account would exist before the mistake was
    // found. The last script is correct, and there the data directory alone is wrong.
    const std::vector<Case> cases = {
        {"a typo on line 2",
         dir.Path() + "/bot-a",
         "signup typo1\nlgoin\n",
         {"play.bot:2", "unknown command \"lgoin\""}},
        {"a wrong word count on line 3",
         dir.Path() + "/bot-b",
         "signup typo2\nlogin\nfeed\n",
         {"play.bot:3", "usage"}},
        {"an unclosed quote",
         dir.Path() + "/bot-c",
         "signup typo3\nexpect \"gem\n",
         {"play.bot:2", "unclosed quote"}},
        {"seconds that are no number",
         dir.Path() + "/bot-d",
         "signup typo5\nwait soon\n",
         {"play.bot:2", "soon"}},
        {"a condition with an unknown name",
         dir.Path() + "/bot-e",
         "signup typo6\nexpect gems >= 1\n",
         {"play.bot:2", "gems"}},
        {"a data directory inside a file",
         dir.Path() + "/file/bot",
         "signup typo4\n",
         {"data directory", "/file/bot"}},
    };
    for (const Case& c : cases) {
        const ProgramResult result = Bot(c.dataDir, c.script);
        EXPECT_EQ(result.status, 2) << c.what << "\n" << result.output;
        for (const std::string& text : c.said)
            EXPECT_TRUE(Says(result, text)) << c.what << "\n" << result.output;
        // The events must hold no command at all, which also catches a first line that ran and
        // failed without making an account.
        EXPECT_EQ(result.output.find("\"event\":\"command\""), std::string::npos)
            << c.what << ": a command ran";
    }
    // Asked after all runs, because each question creates the account when the id is free. Every
    // case has an id of its own, so the name printed on a failure points to the script that got
    // through.
    for (const char* id : {"typo1", "typo2", "typo3", "typo4", "typo5", "typo6"})
        EXPECT_TRUE(IdIsFree(id)) << id;
}

// A request that gets no reply shows the transport's reason on standard error and in the events, and
// the exit status says that something failed.
TEST_F(BotMistakesTest, TheCauseOfAFailedRequestIsShownAndTheExitStatusIsNotZero) {
    // The CA of another server: the certificate is not trusted.
    const TempDir other;
    // A second server with its own data directory makes its own CA. Its CA file is a valid one
    // that did not sign the certificate of the fixture's server.
    ServerProcess stranger(other.Path() + "/server", TestPaths::ResourceRoot(), {"--metrics-listen", "none"});
    stranger.Start();
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        std::string said;
    };
    // The first case keeps the right port and swaps the CA file, so the connection is made and the
    // certificate check fails. The second keeps the right CA file and aims at port 1, so no
    // connection is made at all.
    const std::vector<Case> cases = {
        {"an untrusted certificate", {"--ca-file", stranger.CaPath()}, "certificate"},
        {"no server on the port", {"--server-port", "1"}, "connect"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives netfail1 and netfail2, so each run has its own account id and data
        // folder and finds nothing left by the other.
        const std::string id = "netfail" + std::to_string(++n);
        const ProgramResult result = Bot(dir.Path() + "/bot-" + id, "signup " + id + "\n", c.flags);
        EXPECT_EQ(result.status, 1) << c.what << "\n" << result.output;
        EXPECT_TRUE(Says(result, "pawmark-bot: network error: ")) << c.what << "\n" << result.output;
        EXPECT_TRUE(Says(result, c.said)) << c.what << "\n" << result.output;
        EXPECT_TRUE(Says(result, "\"event\":\"network_error\"")) << c.what << "\n" << result.output;
        EXPECT_TRUE(Says(result, "\"result\":\"failed\"")) << c.what << "\n" << result.output;
        // Asks the fixture's server with the right CA and port, which shows that the failed signup
        // did not create the account there.
        EXPECT_TRUE(IdIsFree(id)) << c.what;
    }
    stranger.Stop();
}

// A refusal the script did not expect fails the run; one it checks for does not.
TEST_F(BotMistakesTest, AnUnexpectedErrorPopupMakesTheExitStatusNonZero) {
    const std::string taken = "taken" + std::to_string(::getpid());
    // This is also the setup: the check succeeds by making the account, so both signups below meet
    // an id that is already taken.
    ASSERT_TRUE(IdIsFree(taken));
    const ProgramResult unexpected = Bot(dir.Path() + "/bot-u", "signup " + taken + "\n");
    EXPECT_EQ(unexpected.status, 1) << unexpected.output;
    EXPECT_TRUE(Says(unexpected, "did not expect")) << unexpected.output;
    EXPECT_FALSE(Says(unexpected, "\"unexpected_refusals\":[]")) << unexpected.output;

    // The refusal's code, as the script would write it after reading the first run's events.
    const size_t at = unexpected.output.find("\"unexpected_refusals\":[");
    ASSERT_NE(at, std::string::npos) << unexpected.output;
    // The number begins right after the bracket, and atoi stops at the first character that is no
    // digit. A list starting with [12, or [12] gives 12.
    const int code =
        std::atoi(unexpected.output.c_str() + at + std::string("\"unexpected_refusals\":[").size());
    // Repeats the refused signup from a new data folder and adds one line that expects the code.
    // That line alone changes the outcome: the refusal counts as expected, the list stays empty
    // and the status is 0.
    const ProgramResult expected =
        Bot(dir.Path() + "/bot-e", "signup " + taken + "\nexpect error " + std::to_string(code) + "\n");
    EXPECT_EQ(expected.status, 0) << expected.output;
    EXPECT_TRUE(Says(expected, "\"unexpected_refusals\":[]")) << expected.output;
}

}  // namespace
