/*
 * These tests write small files into the fixture's resource folder and load them by a path without
 * extension. Loading first checks that the path stays inside the root, then tries the extensions
 * in their given order, and hands the file found to the loader registered for the requested type.
 * Loaded objects are shared through a cache until it is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

struct Sound {
    std::string file;
};

using ResourcesTest = EngineTest::EngineFixture;

TEST_F(ResourcesTest, TextResourcesPreferJsonThenTxt) {
    WriteResource("Contents/cat_fur.json", "[1]");
    WriteResource("Contents/cat_fur.txt", "txt");
    WriteResource("Contents/notes.txt", "hello");
    // Both a .json and a .txt file exist under this name, and the .json one wins. The next line
    // falls back to .txt because no .json exists.
    EXPECT_EQ(Engine::Resources::LoadText("Contents/cat_fur").value_or(""), "[1]");
    EXPECT_EQ(Engine::Resources::LoadText("Contents/notes").value_or(""), "hello");
    EXPECT_FALSE(Engine::Resources::LoadText("Contents/none"));
    EXPECT_TRUE(LoggedErrorContaining("Contents/none"));
    auto asset = Engine::Resources::Load<Engine::TextAsset>("Contents/notes");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->text(), "hello");
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    WriteResource("inside.txt", "x");
    // The list covers a parent step at the start and in the middle, an absolute path, a "." part,
    // an empty part, a backslash and an empty path. "a/../inside" is refused although it would
    // lead to a file that exists.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../inside", "./inside", "a//b", "a\\b", ""}) {
        EXPECT_FALSE(Engine::Resources::IsSafePath(bad)) << bad;
        EXPECT_EQ(Engine::Resources::ResolvePath(bad, {".txt"}), "") << bad;
    }
    EXPECT_TRUE(Engine::Resources::IsSafePath("Prefabs/Interface/Popup/Notice"));
    EXPECT_NE(Engine::Resources::ResolvePath("inside", {".txt"}), "");
}

int soundLoads = 0;  // the loader outlives the test, so it counts here

TEST_F(ResourcesTest, RegisteredLoadersAreCachedByPath) {
    // The counter is global, so it starts again from zero in case the test runs more than once in
    // one process.
    soundLoads = 0;
    Engine::Resources::RegisterLoader<Sound>({".ogg", ".wav"},
                                             [](const std::string& file, const std::string&) {
                                                 ++soundLoads;
                                                 return std::make_shared<Sound>(Sound{file});
                                             });
    WriteResource("Sounds/meow.wav", "RIFF");
    auto a = Engine::Resources::Load<Sound>("Sounds/meow");
    auto b = Engine::Resources::Load<Sound>("Sounds/meow");
    ASSERT_NE(a, nullptr);
    // Equal pointers mean that both calls share one object, and the count of 1 shows that the
    // loader ran once for the two loads.
    EXPECT_EQ(a, b);
    EXPECT_EQ(soundLoads, 1);
    EXPECT_NE(a->file.find("Sounds/meow.wav"), std::string::npos);
    EXPECT_EQ(Engine::Resources::Load<Sound>("Sounds/purr"), nullptr);
    EXPECT_TRUE(LoggedErrorContaining("Sounds/purr"));
    Engine::Resources::ClearCache();
    Engine::Resources::Load<Sound>("Sounds/meow");
    // After the cache is cleared the same path goes through the loader again, although a and b
    // still keep the first object alive.
    EXPECT_EQ(soundLoads, 2);
}

}  // namespace
