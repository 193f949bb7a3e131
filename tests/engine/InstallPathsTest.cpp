#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/InstallPaths.h"

namespace {

namespace fs = std::filesystem;

// A folder laid out like an install or a build: <prefix>/bin plus the resource folders each case makes.
class InstallPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pawmark-paths-XXXXXX").string();
        prefix = mkdtemp(pattern.data());
        fs::create_directories(prefix / "bin");
        if (const char* env = std::getenv("PAWMARK_RESOURCE_ROOT")) savedEnv = env;
        unsetenv("PAWMARK_RESOURCE_ROOT");
    }
    void TearDown() override {
        fs::remove_all(prefix);
        if (!savedEnv.empty()) setenv("PAWMARK_RESOURCE_ROOT", savedEnv.c_str(), 1);
    }
    std::string Bin() const { return (prefix / "bin").string(); }

    fs::path prefix;
    std::string savedEnv;
};

TEST_F(InstallPathsTest, ResourceRootIsFoundFromTheExecutablesFolder) {
    // Nothing beside the program: the source tree it was built from.
    EXPECT_EQ(Engine::InstallPaths::ResourceRoot(Bin(), "/src/assets/Resources"), "/src/assets/Resources");

    fs::create_directories(prefix / "assets/Resources");
    EXPECT_EQ(fs::canonical(Engine::InstallPaths::ResourceRoot(Bin(), "/src")), prefix / "assets/Resources");

    // The installed layout wins over a stray assets folder.
    fs::create_directories(prefix / "share/pawmark/Resources");
    EXPECT_EQ(fs::canonical(Engine::InstallPaths::ResourceRoot(Bin(), "/src")),
              prefix / "share/pawmark/Resources");

    // The environment wins over everything.
    setenv("PAWMARK_RESOURCE_ROOT", "/elsewhere", 1);
    EXPECT_EQ(Engine::InstallPaths::ResourceRoot(Bin(), "/src"), "/elsewhere");

    // No known executable folder: nothing to look beside.
    unsetenv("PAWMARK_RESOURCE_ROOT");
    EXPECT_EQ(Engine::InstallPaths::ResourceRoot("", "/src"), "/src");
}

TEST_F(InstallPathsTest, ABuildTreeInsideTheSourceTreeFindsTheSourcesResources) {
    const fs::path source = prefix / "src";
    fs::create_directories(source / "assets/Resources");
    fs::create_directories(source / "build/release/bin");
    const std::string bin = (source / "build/release/bin").string();
    // Without CMakeLists.txt the folder is not taken for a source tree.
    EXPECT_EQ(Engine::InstallPaths::ResourceRoot(bin, "/src"), "/src");
    std::ofstream(source / "CMakeLists.txt") << "project(x)\n";
    EXPECT_EQ(fs::canonical(Engine::InstallPaths::ResourceRoot(bin, "")), source / "assets/Resources");
}

TEST_F(InstallPathsTest, ExecutableDirectoryIsThisTestsFolder) {
    const std::string dir = Engine::InstallPaths::ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir) / "engine_base_tests"));
}

}  // namespace
