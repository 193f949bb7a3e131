#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/support/TestPaths.h"

namespace PawmarkE2e {
namespace {

// The committed screen walk (tools/bot/scripts/screens.bot) played whole by a bot that draws through
// headless GL, its pictures checked loosely: each one written at the screen's size, none a flat or
// near-flat fill, and the screens different from each other.
class ScreenWalkRenderTest : public E2eTest {};

// The walk with its pictures written under `folder`, and the names of the pictures in order.
std::string WalkInto(const std::string& folder, std::vector<std::string>& pictures) {
    std::ifstream in(PawmarkTest::TestPaths::SourceDir() + "/tools/bot/scripts/screens.bot");
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        const std::string command = "screenshot ";
        if (line.rfind(command, 0) == 0) {
            const std::string name = line.substr(command.size());
            pictures.push_back(name);
            line = command + folder + "/" + name;
        }
        out << line << "\n";
    }
    return out.str();
}

// How many of a coarse grid of colours the picture uses.
size_t ColourCount(const Engine::Texture2D& picture) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const Engine::Color32 c = picture.GetPixel(x, y);
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    }
    return colours.size();
}

TEST_F(ScreenWalkRenderTest, TheCommittedWalkRunsAndDrawsEveryScreen) {
    const std::string folder = _dir.Path() + "/pictures";
    std::vector<std::string> pictures;
    const std::string script = _dir.Path() + "/walk.bot";
    std::ofstream(script) << WalkInto(folder, pictures);
    ASSERT_GE(pictures.size(), 10u) << "the walk takes a picture of each screen";

    BotProcess walker(
        "walker", _dir.Path() + "/bot-walker",
        {"--server-host", "localhost", "--server-port", std::to_string(_server->Port()), "--ca-file",
         _server->CaPath(), "--resource-root", _resources, "--store-key-file", _storeKey.privateKeyFile,
         "--heartbeat-interval", "0.2", "--command-timeout", "30", "--screenshots"});
    std::string error;
    ASSERT_TRUE(walker.Start(error, script)) << error;
    const int status = walker.WaitExit(240);
    for (const JsonValue& done : walker.Events("done")) {
        const std::string result = done["result"].AsString();
        EXPECT_TRUE(result == "completed" || result == "skipped") << done.ToJson();
    }
    ASSERT_EQ(status, 0) << walker.Transcript();

    // Kept as text: GCC 12 at -O3 misreads the bounds of a byte-vector comparison (stringop-overread).
    std::set<std::string> distinct;
    for (const std::string& name : pictures) {
        const std::string file = folder + "/" + name;
        const std::shared_ptr<Engine::Texture2D> picture = Engine::Texture2D::LoadFromFile(file);
        ASSERT_NE(picture, nullptr) << file;
        EXPECT_EQ(picture->width(), 540) << name;
        EXPECT_EQ(picture->height(), 960) << name;
        EXPECT_GT(ColourCount(*picture), 30u) << name << " looks like a flat fill";
        const std::vector<uint8_t> png = picture->EncodeToPNG();
        distinct.emplace(png.begin(), png.end());
    }
    EXPECT_EQ(distinct.size(), pictures.size()) << "two screens of the walk drew the same picture";
}

}  // namespace
}  // namespace PawmarkE2e
