/*
 * Runs the built game program as a separate process and judges it by exit status, output and the
 * files it leaves. Each test gives it a scratch home through FreshHome, so the user's real
 * settings and saves are neither read nor changed. The tests cover the command line, the refusal
 * to start without a display, headless play with its data folder, and screenshots. Status 0 stands
 * for success, 2 for a start that cannot go ahead as asked, and 1 for a screenshot that cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/math/Color32.h"
#include "engine/render/Texture2D.h"
#include "tests/game/app/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace PawmarkAppTest {
namespace {

namespace fs = std::filesystem;

// Tests run the programs from the build's binary folder by full path, so an installed copy on the
// PATH is not picked up.
std::string Bin(const std::string& program) {
    return PawmarkTest::TestPaths::BinaryDir() + "/" + program;
}

// A fresh home for the program: its own XDG folders, no display, no sound device.
ProgramEnvironment FreshHome(const ScratchDir& home) {
    // The display variables are removed as well as the folders redirected, because a desktop
    // session would otherwise pass them on and the no-display test would open a window.
    ProgramEnvironment environment;
    environment.set = {{"HOME", home.path()},
                       {"XDG_DATA_HOME", home.path() + "/data"},
                       {"XDG_CONFIG_HOME", home.path() + "/config"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"LP_NUM_THREADS", "2"}};
    environment.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    return environment;
}

// How many distinct colours the picture holds, counted on a grid of samples.
size_t DistinctColours(const std::vector<uint8_t>& rgba, int width, int height) {
    // Takes one pixel in four both ways, so 270 by 480 gives 68 * 120 = 8160 samples. The data
    // must hold four bytes per pixel, row after row: at x = 4, y = 4 and width 270 the index is (4
    // * 270 + 4) * 4 = 4336. Alpha is left out of the packed colour.
    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | uint32_t(rgba[i + 2]));
        }
    }
    return colours.size();
}

TEST(ClientProgramTest, SettingsFlagsHelpAndVersion) {
    ScratchDir home;
    const ProgramEnvironment environment = FreshHome(home);
    const ProgramResult help = RunProgram({Bin("pawmark"), "--help"}, environment);
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--settings", "--server-host", "--server-port", "--ca-file", "--web-site",
                             "--resource-root", "--data-dir", "--store-key-file", "--window-size",
                             "--headless", "--screenshot", "--frames", "--version"}) {
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    }
    const ProgramResult version = RunProgram({Bin("pawmark"), "--version"}, environment);
    EXPECT_EQ(version.status, 0);
    // Compared whole, so an extra line of output would fail as well.
    EXPECT_EQ(version.output, "pawmark 1.0.0\n");

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Covers an unknown flag, a value out of range, a flag at the end with no value after it, a
    // port above 65535, a size that is not a size, and a settings path that does not exist. The
    // messages are matched in part, so their endings may change freely.
    const Case bad[] = {
        {{"--fly"}, "unknown argument \"--fly\""},
        {{"--frames", "0"}, "--frames must be"},
        {{"--frames"}, "--frames needs a value"},
        {{"--server-port", "70000"}, "--server-port must be"},
        {{"--window-size", "big"}, "--window-size must be"},
        {{"--settings", home.path() + "/none.json"}, "cannot read the settings file"},
    };
    for (const Case& c : bad) {
        std::vector<std::string> argv = {Bin("pawmark")};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = RunProgram(argv, environment);
        EXPECT_EQ(result.status, 2) << c.args[0];
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST(ClientProgramTest, WithoutADisplayOneLinePointsAtHeadlessAndScreenshot) {
    ScratchDir home;
    const ProgramResult result = RunProgram({Bin("pawmark")}, FreshHome(home));
    EXPECT_EQ(result.status, 2);
    // Counting line ends holds the message to a single line, without a usage text or log lines
    // around it.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos);
    EXPECT_NE(result.output.find("--screenshot"), std::string::npos);
}

TEST(ClientProgramTest, HeadlessRunsTheGameWithItsFilesInTheXdgDataFolder) {
    ScratchDir home;
    const ProgramEnvironment environment = FreshHome(home);
    // The settings file of the config folder is read; flags win over it.
    fs::create_directories(home.path() + "/config/pawmark");
    {
        // The inner block closes the stream, so the settings are fully on disk before the program
        // starts.
        std::ofstream settings(home.path() + "/config/pawmark/settings.json");
        settings << R"({"server_host": "127.0.0.1", "server_port": 9, "window_width": 270})";
    }
    const ProgramResult result = RunProgram({Bin("pawmark"), "--headless", "--frames", "20"}, environment);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string dataDir = home.path() + "/data/pawmark";
    struct stat st {};
    ASSERT_EQ(stat(dataDir.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: the owner has full access, group
    // and others none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string log = ReadFile(dataDir + "/pawmark.log");
    EXPECT_NE(log.find("data in " + dataDir), std::string::npos) << log;

    // A stop signal ends the game cleanly.
    BackgroundProgram running({Bin("pawmark"), "--headless"}, environment, home.path() + "/running.out");
    // Gives the program time to start. A SIGTERM that arrives before the program is ready to
    // handle it would kill the process instead of giving status 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(running.Stop(SIGTERM), 0) << ReadFile(home.path() + "/running.out");

    // --data-dir wins over the XDG folder.
    const std::string own = home.path() + "/own";
    // The environment still names the XDG folder, so a log under the other path shows that the
    // flag won. The test does not create that folder; the program must.
    const ProgramResult moved =
        RunProgram({Bin("pawmark"), "--headless", "--frames", "2", "--data-dir", own}, environment);
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_TRUE(fs::exists(own + "/pawmark.log"));
}

TEST(ClientProgramTest, ScreenshotRendersHeadlessAtTheWindowSize) {
    ScratchDir home;
    const std::string shot = home.path() + "/shot.png";
    const ProgramResult result =
        RunProgram({Bin("pawmark"), "--screenshot", shot, "--frames", "10", "--window-size", "270x480"},
                   FreshHome(home));
    ASSERT_EQ(result.status, 0) << result.output << ReadFile(home.path() + "/data/pawmark/pawmark.log");
    // Reading the picture back with the engine's own loader proves that it is a complete image and
    // not just a file of that name.
    std::shared_ptr<Engine::Texture2D> picture = Engine::Texture2D::LoadFromFile(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 270);
    EXPECT_EQ(picture->height(), 480);
    std::vector<uint8_t> rgba;
    for (const Engine::Color32& c : picture->GetPixels32()) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    // A blank or nearly flat picture has few colours, so more than eight shows that a scene was
    // drawn without tying the test to exact pixels.
    EXPECT_GT(DistinctColours(rgba, 270, 480), 8u);

    // A file that cannot be written is an error, not a crash.
    const ProgramResult unwritable =
        RunProgram({Bin("pawmark"), "--screenshot", home.path() + "/no/such/dir/shot.png", "--frames", "1"},
                   FreshHome(home));
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;
}

}  // namespace
}  // namespace PawmarkAppTest
