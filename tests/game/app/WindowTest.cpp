#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "tests/game/app/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace PawmarkAppTest {
namespace {

std::string Bin(const std::string& program) {
    return PawmarkTest::TestPaths::BinaryDir() + "/" + program;
}

// A screen grab in X's window dump format (what `xwd -root` writes): a header of big-endian 32-bit
// fields, the colour map, then rows of pixels. Only 24/32-bit true colour, as Xvfb gives it.
struct XwdPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, rows from the top

    static std::optional<XwdPicture> Parse(const std::string& bytes) {
        auto field = [&bytes](size_t index) -> uint32_t {
            const size_t at = index * 4;
            if (at + 4 > bytes.size()) return 0;
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
        const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
        const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16), colours = field(19);
        if (field(1) != 7 || format != 2 || bitsPerPixel != 32 || redMask != 0xFF0000 ||
            greenMask != 0xFF00 || blueMask != 0xFF) {
            return std::nullopt;
        }
        const size_t start = headerSize + colours * 12;
        if (start + size_t(bytesPerLine) * height > bytes.size()) return std::nullopt;
        XwdPicture picture;
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const auto* p =
                    reinterpret_cast<const unsigned char*>(bytes.data() + start + y * bytesPerLine + x * 4);
                const uint32_t value = byteOrder == 0
                                           ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                           : uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
                picture.rgb.push_back(value & 0xFFFFFF);
            }
        }
        return picture;
    }
};

// The distinct colours within the central part of the screen, where the centred window lies.
size_t CentreColours(const XwdPicture& picture) {
    std::set<uint32_t> colours;
    for (int y = picture.height / 3; y < picture.height * 2 / 3; y += 3) {
        for (int x = picture.width / 3; x < picture.width * 2 / 3; x += 3) {
            colours.insert(picture.rgb[static_cast<size_t>(y * picture.width + x)]);
        }
    }
    return colours.size();
}

// The game's window on a private X server: the test starts Xvfb on a display nobody uses, grabs the
// screen from outside the game with xwd, and stops both.
TEST(WindowTest, TheGameWindowShowsAFrameAndTwoBackKeysEndTheGame) {
    ScratchDir home;
    const std::string displayFile = home.path() + "/display";
    // -displayfd makes Xvfb pick a free display and print its number on standard output.
    BackgroundProgram xvfb(
        {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "540x960x24", "-nolisten", "tcp"}, {},
        displayFile);
    std::string display;
    for (int i = 0; i < 200 && display.empty(); ++i) {
        const std::string text = ReadFile(displayFile);
        if (!text.empty() && text.back() == '\n')
            display = ":" + text.substr(0, text.size() - 1);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    ProgramEnvironment environment;
    environment.set = {{"HOME", home.path()},
                       {"XDG_DATA_HOME", home.path() + "/data"},
                       {"XDG_CONFIG_HOME", home.path() + "/config"},
                       {"DISPLAY", display},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"LP_NUM_THREADS", "2"}};
    environment.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    BackgroundProgram game({Bin("pawmark"), "--window-size", "540x960", "--verbose"}, environment,
                           home.path() + "/game.out");

    // Grab the screen until the game has drawn something other than one flat colour.
    size_t colours = 0;
    const std::string grab = home.path() + "/screen.xwd";
    for (int attempt = 0; attempt < 60 && colours <= 8 && game.Running(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ProgramEnvironment onDisplay;
        onDisplay.set = {{"DISPLAY", display}};
        const ProgramResult xwd =
            RunProgram({"/bin/sh", "-c", "exec /usr/bin/xwd -root -silent > " + grab}, onDisplay, 10);
        if (xwd.status != 0) continue;
        const std::optional<XwdPicture> picture = XwdPicture::Parse(ReadFile(grab));
        ASSERT_TRUE(picture.has_value()) << "xwd wrote a picture this test cannot read";
        colours = CentreColours(*picture);
    }
    const std::string log = ReadFile(home.path() + "/game.out");
    EXPECT_GT(colours, 8u) << log;
    EXPECT_NE(log.find("on x11"), std::string::npos) << log;

    // The game opens on its splash clip; the back key counts from the title on.
    for (int i = 0; i < 200 && game.Running() &&
                    ReadFile(home.path() + "/game.out").find("loading TitleScene") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The back key twice, typed on the X server, ends the game as a phone's back button does.
    ASSERT_TRUE(game.Running()) << log;
    ProgramEnvironment onDisplay;
    onDisplay.set = {{"DISPLAY", display}};
    for (int press = 0; press < 2; ++press) {
        const ProgramResult key = RunProgram({"/usr/bin/xdotool", "search", "--sync", "--name", "Pawmark",
                                              "windowfocus", "--sync", "key", "Escape"},
                                             onDisplay, 10);
        EXPECT_EQ(key.status, 0) << key.output;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    for (int i = 0; i < 100 && game.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(game.Running()) << "two back keys did not end the game\n"
                                 << ReadFile(home.path() + "/game.out");
    EXPECT_EQ(game.Stop(SIGTERM), 0) << ReadFile(home.path() + "/game.out");
    xvfb.Stop(SIGTERM);
}

}  // namespace
}  // namespace PawmarkAppTest
