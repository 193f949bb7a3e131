/*
 * Checks how the client's settings are put together from defaults, a JSON settings file and
 * command-line flags, and how they then reach the rest of the game. Parsing fills a ClientSettings
 * object, and Apply hands its values to the process-wide network and store settings. Each test has
 * its own temporary folder, which also acts as the user's configuration folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/common/NetworkConstants.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "game/scene/ClientSettings.h"

namespace Pawmark::Scene {
namespace {

class ClientSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        _dir = std::filesystem::temp_directory_path() /
               ("pawmark_settings_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        // No settings file of the user's own is read.
        setenv("XDG_CONFIG_HOME", _dir.c_str(), 1);
    }
    void TearDown() override {
        // Apply writes to static settings, which would otherwise carry over into the next test.
        Common::NetworkConstants::ResetSettings();
        std::filesystem::remove_all(_dir);
    }
    std::string Write(const std::string& text) {
        const auto path = _dir / "settings.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is returned. A second call in the same test overwrites the first file.
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path _dir;
};

TEST_F(ClientSettingsTest, FlagsWinOverTheSettingsFileAndOtherArgumentsAreKept) {
    const std::string file =
        Write(R"({"server_host":"file.host","server_port":9443,"ca_file":"/f/ca.pem","headless":false})");
    ClientSettings settings;
    std::string error;
    // The port flag stands before --settings on purpose: 8443 must win over the file's 9443
    // whatever the order. The result is empty on an error and otherwise holds the arguments the
    // parser did not use.
    auto rest = settings.ParseArguments(
        {"--server-port", "8443", "--script", "run.txt", "--settings", file, "--headless"}, error);
    ASSERT_TRUE(rest) << error;
    EXPECT_EQ(*rest, (std::vector<std::string>{"--script", "run.txt"}));
    EXPECT_EQ(settings.serverHost, "file.host");
    EXPECT_EQ(settings.serverPort, 8443);
    EXPECT_EQ(settings.caFile, "/f/ca.pem");
    EXPECT_TRUE(settings.headless);

    settings.Apply();
    EXPECT_EQ(Common::NetworkConstants::BaseUrl(), "https://file.host:8443");
}

TEST_F(ClientSettingsTest, DefaultsReachTheHttpsPort) {
    ClientSettings settings;
    std::string error;
    // The fresh folder holds no settings file, so the defaults are all that is left.
    ASSERT_TRUE(settings.ParseArguments({}, error));
    settings.Apply();
    EXPECT_EQ(Common::NetworkConstants::ServerPort(), ":443");
}

TEST_F(ClientSettingsTest, TheUsersSettingsFileIsReadWhenPresent) {
    // The file is looked for in a "pawmark" folder below XDG_CONFIG_HOME. The flag replaces the
    // data folder while the host from the file stays.
    std::filesystem::create_directories(_dir / "pawmark");
    std::ofstream(_dir / "pawmark" / "settings.json") << R"({"server_host":"127.0.0.1","data_dir":"/tmp/x"})";
    ClientSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ParseArguments({"--data-dir", "/tmp/y"}, error)) << error;
    EXPECT_EQ(settings.serverHost, "127.0.0.1");
    EXPECT_EQ(settings.dataDirectory, "/tmp/y");
}

TEST_F(ClientSettingsTest, BadValuesAreRefusedWithAMessage) {
    // Ports 0 and 65536 lie just outside the range 1 to 65535. The others have trailing letters,
    // no value, no height, a zero width, an empty host or an unreadable file.
    const std::vector<std::vector<std::string>> bad = {
        {"--server-port", "0"},   {"--server-port", "65536"},
        {"--server-port", "44x"}, {"--server-port"},
        {"--window-size", "540"}, {"--window-size", "0x960"},
        {"--server-host", ""},    {"--settings", "/no/such/file.json"},
    };
    for (const auto& args : bad) {
        ClientSettings settings;
        std::string error;
        EXPECT_FALSE(settings.ParseArguments(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
    // In turn: a root that is no object, a port given as a string, a port out of range, a number
    // for a boolean, and text that is not JSON.
    for (const std::string& text :
         {std::string("[1]"), std::string("{\"server_port\":\"443\"}"),
          std::string("{\"server_port\":70000}"), std::string("{\"headless\":1}"), std::string("not json")}) {
        ClientSettings settings;
        std::string error;
        EXPECT_FALSE(settings.LoadFile(Write(text), error)) << text;
        EXPECT_EQ(settings.serverPort, 443) << "a refused file changes nothing";
    }
}

TEST_F(ClientSettingsTest, TheStoreKeyFileGivesTheSandboxStoreItsKey) {
    const auto keyPath = _dir / "store.key";
    std::ofstream(keyPath) << "private_key: c2WcJGRdtR5ugH6eIH5kUXz=\n";
    ClientSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ParseArguments({"--store-key-file", keyPath.string()}, error)) << error;
    // Parsing alone leaves the store settings untouched; the key arrives with Apply, without its
    // label and line end.
    EXPECT_FALSE(Purchase::SandboxStoreSettings::HasStorePrivateKey());
    settings.Apply();
    EXPECT_EQ(Purchase::SandboxStoreSettings::StorePrivateKey(), "c2WcJGRdtR5ugH6eIH5kUXz=");
    // TearDown resets the network settings but not the store's, so the key is removed here.
    Purchase::SandboxStoreSettings::Reset();
}

}  // namespace
}  // namespace Pawmark::Scene
