/*
 * Runs the file helper against real files: account files, directories and resource texts. For each
 * test SetUp makes a new temporary folder and points the documents path and the resource root into
 * it; TearDown deletes it. The tests write through the helper, read back, and also look at
 * permission bits and names on disk, which needs a POSIX system. Failure appears as false, an
 * empty optional or an empty text, depending on the call.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "game/common/BasicConstants.h"
#include "game/helper/FileHelper.h"
#include "tests/game/helper/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Pawmark::Common::BasicConstants;
using Pawmark::Helper::FileHelper;

const std::string kUserId(BasicConstants::USER_ID_FILE_NAME);
const std::string kKey(BasicConstants::PRIVATE_KEY_FILE_NAME);
const std::string kExt(BasicConstants::FILE_EXTENSION);

// Returns the nine permission bits only; the mask drops the file type, so the result can be
// compared with 0600 directly. If stat fails, the test is marked as failed and the zeroed struct
// gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// A private documents directory and resource root in a fresh temporary folder.
class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pawmark-files-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer that
        // ends in a null character.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        _dir = mkdtemp(name.data());
        _documents = _dir + "/documents";
        Engine::Application::SetPersistentDataPath(_documents);
        Engine::Resources::SetRoot(_dir + "/Resources");
        // A text cached by an earlier test could otherwise answer for the same path under the new
        // root.
        Engine::Resources::ClearCache();
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights come back first, since remove_all cannot empty a folder it may not write
        // to. The error code keeps both calls from throwing, also when the documents folder was
        // never created.
        fs::permissions(_documents, fs::perms::owner_all, ignored);
        fs::remove_all(_dir, ignored);
    }

    std::string _dir;
    std::string _documents;
};

TEST_F(FileHelperTest, AccountFilesRoundTripPrivately) {
    EXPECT_EQ(FileHelper::PathForDocumentsFile("user-id.dat"), _documents + "/user-id.dat");
    EXPECT_FALSE(FileHelper::ReadStringFromFileOnStorage(kUserId, kExt).has_value());

    ASSERT_TRUE(FileHelper::CreateNewFileStream("neko01", kUserId, kExt));
    ASSERT_TRUE(FileHelper::CreateNewFileStream("secret-key-text", kKey, kExt));
    EXPECT_EQ(FileHelper::ReadStringFromFileOnStorage(kUserId, kExt), "neko01");
    EXPECT_EQ(FileHelper::ReadStringFromFileOnStorage(kKey, kExt), "secret-key-text");
    // Account files may be read and written by their owner alone. The folder has the execute bit
    // as well, without which its files could not be opened.
    EXPECT_EQ(ModeOf(_documents + "/user-id.dat"), 0600u);
    EXPECT_EQ(ModeOf(_documents + "/tabby-vale.dat"), 0600u);
    EXPECT_EQ(ModeOf(_documents), 0700u);

    // Rewriting truncates: the whole file is the new value, nothing around it.
    ASSERT_TRUE(FileHelper::CreateNewFileStream("cat", kUserId, kExt));
    // The new text is shorter on purpose: without truncation the file would read "cato01".
    EXPECT_EQ(FileHelper::ReadStringFromFileOnStorage(kUserId, kExt), "cat");
    // UTF-8 goes in as is, without a byte-order mark.
    ASSERT_TRUE(FileHelper::CreateNewFileStream("고양이", "note", "txt"));
    // Reads the raw bytes without the helper, which might otherwise hide a mark that it had
    // written itself.
    std::ifstream raw(_documents + "/note.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(raw), {}), "고양이");
}

TEST_F(FileHelperTest, DeleteFileThenReadYieldsNothing) {
    ASSERT_TRUE(FileHelper::CreateNewFileStream("neko01", kUserId, kExt));
    EXPECT_TRUE(FileHelper::DeleteFile(kUserId, kExt));
    EXPECT_FALSE(FileHelper::ReadStringFromFileOnStorage(kUserId, kExt).has_value());
    EXPECT_TRUE(FileHelper::DeleteFile(kUserId, kExt));  // already gone: not an error
}

TEST_F(FileHelperTest, FailedWriteReportsFalseAndLeavesNoPart) {
    // A folder where the file should go makes the final rename fail, for any user.
    ASSERT_TRUE(FileHelper::CreateNewFileStream("neko01", kUserId, kExt));
    fs::create_directories(_documents + "/tabby-vale.dat/inside");
    PawmarkTest::LogCapture log;
    EXPECT_FALSE(FileHelper::CreateNewFileStream("secret", kKey, kExt));
    EXPECT_FALSE(log.lines.empty());
    // Listing the folder shows that the failed write left no temporary file behind. The names are
    // sorted because the iterator promises no order.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_documents))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tabby-vale.dat", "user-id.dat"}));
    EXPECT_TRUE(fs::is_directory(_documents + "/tabby-vale.dat"));
    EXPECT_EQ(FileHelper::ReadStringFromFileOnStorage(kUserId, kExt), "neko01");
}

TEST_F(FileHelperTest, DirectoriesAndResources) {
    const std::string cache = FileHelper::PathForDocumentsFile("Tabbyvale");
    EXPECT_FALSE(FileHelper::HasDirectory(cache));
    EXPECT_TRUE(FileHelper::CreateDirectory(cache));
    EXPECT_TRUE(FileHelper::HasDirectory(cache));
    EXPECT_TRUE(FileHelper::CreateDirectory(cache));  // existing: fine
    EXPECT_EQ(ModeOf(cache), 0700u);

    fs::create_directories(_dir + "/Resources/Contents");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // helper reads it under its name without the extension.
    std::ofstream(_dir + "/Resources/Contents/sample.json") << "{\"rows\":[]}";
    EXPECT_EQ(FileHelper::ReadResourceTextFile("Contents/sample"), "{\"rows\":[]}");
    PawmarkTest::LogCapture log;
    // Failure is an empty text here, so a caller cannot tell a missing resource from an empty one.
    EXPECT_EQ(FileHelper::ReadResourceTextFile("Contents/missing"), "");
    EXPECT_EQ(FileHelper::ReadResourceTextFile("../outside"), "");
}

}  // namespace
