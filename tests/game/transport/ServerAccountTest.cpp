/*
 * Drives sign-up, login, unregistration and a connection failure from the game's processors to a
 * server process and back. The fixture starts that process, points a freshly reset client world at
 * its port and CA file, and gives both sides their own temporary folder. Requests are made
 * directly on the processors; answers take effect only as frames are stepped, so the tests wait in
 * StepUntil for the files, scene or popup that a reply leads to. The world and the managers are
 * process-wide state, which is why they are cleared before and after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/BasicConstants.h"
#include "game/common/NetworkConstants.h"
#include "game/gamedata/PlayerManager.h"
#include "game/helper/FileHelper.h"
#include "game/interface/InterfaceManager.h"
#include "game/language/LanguageManager.h"
#include "game/network/NetworkManager.h"
#include "game/processor/HeartBeatProcessor.h"
#include "game/processor/LoginProcessor.h"
#include "game/processor/UserProcessor.h"
#include "game/resource/ResourceManager.h"
#include "game/scene/ClientSettings.h"
#include "game/scene/SceneComponents.h"
#include "tests/game/transport/TestWorldSupport.h"
#include "tests/server/ServerHarness.h"

namespace Pawmark::Scene {
namespace {

using Common::BasicConstants;
using Helper::FileHelper;

// An empty optional stands for a missing account file, so tests can check both that a file
// appeared and that it was deleted. The lookup goes through the game's own storage helper and
// therefore follows the data directory that SetUp applies.
std::optional<std::string> AccountFile(std::string_view name) {
    return FileHelper::ReadStringFromFileOnStorage(name, BasicConstants::FILE_EXTENSION);
}

// The account flow of the title scene against a real pawmark-server over HTTPS on loopback.
class ServerAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        const std::string resources = ShippedRoot();
        _server =
            std::make_unique<PawmarkServerTest::ServerProcess>(_serverDir.Path() + "/server", resources);
        // The server starts before the client settings are filled in, because the port and CA file
        // come from this process.
        _server->Start();

        Engine::World::Reset();
        // Managers outlive a world reset, so their instance state is cleared separately; otherwise
        // the new world would meet player and network state from the previous test.
        ForgetManagers();
        Engine::Application::SetRunning(true);
        Engine::PlayerPrefs::SetFilePath(_clientDir.Path() + "/prefs.json");
        SceneComponents::Register();

        ClientSettings settings;
        settings.serverHost = "127.0.0.1";
        settings.serverPort = _server->Port();
        settings.caFile = _server->CaPath();
        settings.resourceRoot = resources;
        settings.dataDirectory = _clientDir.Path() + "/data";
        // Apply() comes before any scene is loaded, so the title scene's first request already
        // goes to the loopback server.
        settings.Apply();
        settings.InstallWebBackend();
    }

    void TearDown() override {
        Engine::World::Reset();
        ForgetManagers();
        Engine::WebRequest::SetBackend(nullptr);
        Engine::WebRequestPump::Uninstall();
        Common::NetworkConstants::ResetSettings();
        Engine::Application::SetRunning(true);
        // The server goes last, after the client world and web backend that could still be talking
        // to it.
        _server.reset();
    }

    static void ForgetManagers() { Pawmark::Testing::ForgetCoreManagers(); }
    static std::string ShippedRoot() { return Pawmark::Testing::ShippedResourceRoot().string(); }

    // Runs frames of 0.1 s game time until the condition holds (at most 20 s of real time).
    static bool StepUntil(const std::function<bool()>& condition) {
        // The limit is wall time because the replies come from another process, however fast game
        // time runs. With a 5 ms sleep per 0.1 s frame, 20 s allows at most about 4000 frames, or
        // 400 s of game time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            Engine::World::Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The condition is evaluated once more so that a last step which fulfils it just as the
        // deadline passes still counts as success.
        return condition();
    }

    static bool SceneIs(const std::string& name) {
        return Engine::SceneManager::GetActiveScene().name() == name;
    }

    // Both folders are declared before the server, so they are destroyed after it and the process
    // never loses its directory while alive.
    PawmarkServerTest::TempDir _serverDir;
    PawmarkServerTest::TempDir _clientDir;
    std::unique_ptr<PawmarkServerTest::ServerProcess> _server;
};

TEST_F(ServerAccountTest, SignUpLogInAndUnregister) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    // The process id keeps names of parallel runs apart, and the remainder keeps them short:
    // process 1234567 gives "cat34567", never more than eight characters.
    const std::string userId = "cat" + std::to_string(::getpid() % 100000);
    // No frame has been stepped since LoadScene, so loading the scene must itself have created the
    // processor.
    ASSERT_NE(Processor::LoginProcessor::Instance(), nullptr);
    ASSERT_TRUE(Processor::LoginProcessor::Instance()->SignUp(userId));

    // The account files appear once the title scene's heartbeat has replayed the creation.
    ASSERT_TRUE(StepUntil([] { return AccountFile(BasicConstants::USER_ID_FILE_NAME).has_value(); }))
        << _server->LogText();
    EXPECT_EQ(AccountFile(BasicConstants::USER_ID_FILE_NAME), userId);
    // A missing key file becomes an empty string here, which the next assertion rejects before the
    // key is used to log in.
    const std::string privateKey = AccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME).value_or("");
    ASSERT_FALSE(privateKey.empty());
    // An empty key set means no finished request still holds the waiting spinner.
    EXPECT_TRUE(Interface::InterfaceManager::Instance()->SpinnerKeySet().empty());

    // The automatic login fills the player state, fetches both market lists and enters the main scene.
    Processor::LoginProcessor::Instance()->RequestAutoLogin(userId, privateKey);
    ASSERT_TRUE(StepUntil([] { return SceneIs("MainScene"); })) << _server->LogText();
    GameData::PlayerManager* player = GameData::PlayerManager::Instance();
    EXPECT_EQ(player->GetPlayerName(), userId);
    EXPECT_NE(player->GetOwnedCatWithSerial(0), nullptr);
    ASSERT_NE(Processor::HeartBeatProcessor::Instance(), nullptr);
    EXPECT_FALSE(Processor::HeartBeatProcessor::Instance()->BlockHash().empty());
    EXPECT_FALSE(Interface::InterfaceManager::Instance()->NetworkErrorPopupObject());

    // Unregistration comes back in a block: the account files go and the title scene returns.
    ASSERT_NE(Processor::UserProcessor::Instance(), nullptr);
    Processor::UserProcessor::Instance()->RequestUnregistration();
    ASSERT_TRUE(StepUntil([] { return SceneIs("TitleScene"); })) << _server->LogText();
    EXPECT_FALSE(AccountFile(BasicConstants::USER_ID_FILE_NAME));
    EXPECT_FALSE(AccountFile(BasicConstants::PRIVATE_KEY_FILE_NAME));
    EXPECT_TRUE(Interface::InterfaceManager::Instance()->SpinnerKeySet().empty());
}

TEST_F(ServerAccountTest, StoppedServerShowsTheTimeOut) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    // The title scene is loaded while the server still runs; stopping it afterwards makes the
    // login the request that fails. The id and key are arbitrary, since nobody is left to check
    // them.
    _server->Stop();
    Processor::LoginProcessor::Instance()->RequestAutoLogin("nobody1", "key");
    ASSERT_TRUE(StepUntil(
        [] { return Interface::InterfaceManager::Instance()->NetworkErrorPopupObject() != nullptr; }));
    EXPECT_TRUE(Interface::InterfaceManager::Instance()->SpinnerKeySet().empty());
    EXPECT_EQ(Interface::InterfaceManager::Instance()->Spinner(), nullptr);
}

}  // namespace
}  // namespace Pawmark::Scene
