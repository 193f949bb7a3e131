/*
 * These tests write preferences, drop the values held in memory and read them back from a JSON
 * file in the fixture's temporary folder. They check the file's exact text and its access rights,
 * then what happens when writing fails or the file cannot be parsed. In the failure cases, values
 * in memory and files already on disk must stay as they were, and the error must reach the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

namespace fs = std::filesystem;
using PlayerPrefsTest = EngineTest::EngineFixture;

TEST_F(PlayerPrefsTest, ValuesSurviveAReload) {
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", -1), -1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
    Engine::PlayerPrefs::SetInt("language", 1);
    Engine::PlayerPrefs::SetInt("bgm_sound", 0);
    Engine::PlayerPrefs::SetInt("tutorial_3", 7);
    // The key is deleted before the first save, so it must not appear in the file at all.
    Engine::PlayerPrefs::DeleteKey("bgm_sound");
    EXPECT_TRUE(Engine::PlayerPrefs::Save());

    Engine::World::Reset();  // forgets the cached values
    // The path is given again after the reset, so that the next read goes to the file saved above.
    Engine::PlayerPrefs::SetFilePath(dir() + "/config/prefs.json");
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", -1), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("tutorial_3"), 7);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("bgm_sound"));

    auto text = Engine::Files::ReadAll(dir() + "/config/prefs.json");
    ASSERT_TRUE(text);
    // The comparison is on the whole text, so a change in spacing or key order in the writer fails
    // here.
    EXPECT_EQ(*text, R"({"language":1,"tutorial_3":7})");
    struct stat st {};
    ASSERT_EQ(stat((dir() + "/config/prefs.json").c_str(), &st), 0);
    // The mask strips the file type bits from st_mode. What remains must be read and write for the
    // owner alone, and for the folder below also the right to enter it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir() + "/config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    Engine::PlayerPrefs::DeleteAll();
    // The reload proves that the deletion holds against the file and not just in memory.
    Engine::PlayerPrefs::ReloadFromDisk();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
}

TEST_F(PlayerPrefsTest, AFailedWriteReportsFailureAndLeavesNoHalfFile) {
    // The folder of the preferences file is a plain file: nothing can be written there, even by root.
    std::ofstream(dir() + "/blocker") << "keep";
    Engine::PlayerPrefs::SetFilePath(dir() + "/blocker/prefs.json");
    Engine::PlayerPrefs::SetInt("push", 1);
    EXPECT_FALSE(Engine::PlayerPrefs::Save());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("push"), 1) << "the value stays in memory";
    EXPECT_EQ(Engine::Files::ReadAll(dir() + "/blocker").value_or(""), "keep");
    EXPECT_TRUE(LoggedErrorContaining("blocker"));
}

TEST_F(PlayerPrefsTest, AtomicWriteOverAFolderFailsCleanly) {
    // A target that cannot be replaced (a folder in its place) fails without touching anything.
    std::string target = dir() + "/occupied";
    // The inner folder serves as a witness: if the target were removed or replaced, it would be
    // gone too.
    fs::create_directories(target + "/inside");
    EXPECT_FALSE(Engine::Files::WriteAtomic(target, "data"));
    EXPECT_TRUE(fs::is_directory(target + "/inside"));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir())) {
        // A write in progress uses a name containing ".tmp-", so a count of zero shows that the
        // failed write removed its temporary file.
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++files;
    }
    EXPECT_EQ(files, 0u);
}

TEST_F(PlayerPrefsTest, UnreadableFileStartsFromDefaults) {
    fs::create_directories(dir() + "/config");
    std::ofstream(dir() + "/config/prefs.json") << "{not json";
    Engine::PlayerPrefs::ReloadFromDisk();
    // The default of 5 comes back because nothing could be read from the broken file.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("language", 5), 5);
    EXPECT_TRUE(LoggedErrorContaining("prefs.json"));

    // Here the JSON is valid but one value has the wrong type. Just that key is dropped, and the
    // integer beside it is still loaded.
    std::ofstream(dir() + "/config/prefs.json") << R"({"language": "ko", "push": 1})";
    Engine::PlayerPrefs::ReloadFromDisk();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("push"), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("language"));
}

}  // namespace
