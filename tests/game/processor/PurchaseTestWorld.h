#pragma once

// A test world for the mail, pedigree and gem purchase processors: the shipped resources, a scripted
// web backend, a widget root for popups, a player with a real key pair, and collected log lines.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/NetworkConstants.h"
#include "game/crypto/PawmarkCrypto.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/NetworkErrorPopup.h"
#include "game/language/LanguageManager.h"
#include "game/network/NetworkGenerator.h"
#include "game/network/NetworkManager.h"
#include "game/purchase/InAppPurchaseService.h"
#include "game/purchase/SandboxStoreSettings.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Testing {

class PurchaseTestWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    static constexpr const char* kUserId = "tabby01";

    void SetUp() override {
        namespace fs = std::filesystem;
        _dir = fs::temp_directory_path() / ("pawmark_mailpurchase_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        _previousSink = Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? _errorLines : _logLines).emplace_back(line);
        });

        Engine::World::Reset();
        Engine::MainThreadDispatcher::Clear();
        ForgetManagers();
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Application::SetPersistentDataPath((_dir / "data").string());
        Engine::Resources::SetRoot(ShippedRoot().string());
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        Engine::PlayerPrefs::DeleteAll();
        Common::NetworkConstants::SetServerUrl("game.test");
        Common::NetworkConstants::SetServerPort(":8443");

        _backend = std::make_shared<Engine::FakeWebBackend>();
        Engine::WebRequest::SetBackend(_backend);
        Engine::WebRequestPump::Install();

        _uiRoot = Engine::GameObject::Create("UI Root");
        _uiRoot->AddComponent<Widgets::UIRoot>();

        std::string signature;
        Utils::PawmarkCrypto::CryptoGenerateKey("", _privateKey, _publicKey, signature);
        ASSERT_FALSE(_privateKey.empty()) << "the signing library could not be loaded";
        Player().SetPlayerName(kUserId);
        Player().SetPrivateKey(_privateKey);
    }

    void TearDown() override {
        Engine::World::Reset();
        Engine::MainThreadDispatcher::Clear();
        ForgetManagers();
        Engine::WebRequestPump::Uninstall();
        Engine::WebRequest::SetBackend(nullptr);
        Common::NetworkConstants::ResetSettings();
        Engine::Application::ClearSystemLanguageOverride();
        Engine::Clock::SetCurrent(nullptr);
        Engine::Debug::SetSink(_previousSink);
        std::filesystem::remove_all(_dir);
    }

    static void ForgetManagers() {
        Interface::InterfaceManager::ResetInstanceState();
        Language::LanguageManager::ResetInstanceState();
        Network::NetworkManager::ResetInstanceState();
        Sound::SoundManager::ResetInstanceState();
        GameData::PlayerManager::ForgetDestroyed();
        Resource::ResourceManager::ForgetDestroyed();
        Purchase::InAppPurchaseService::ResetStoreState();
        Purchase::SandboxStoreSettings::Reset();
    }

    static std::filesystem::path ShippedRoot() {
        const char* root = std::getenv("PAWMARK_RESOURCE_ROOT");
        return root ? std::filesystem::path(root) : std::filesystem::path("assets/Resources");
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    // The waiting request for this path, oldest first; null when there is none.
    std::shared_ptr<Engine::WebRequest> WaitingFor(std::string_view path) const {
        for (const auto& request : _backend->Waiting()) {
            if (request->url().ends_with(path)) return request;
        }
        return nullptr;
    }

    // The parsed text, or a None value when it is not JSON.
    static Engine::JsonValue ParseJson(std::string_view text) {
        std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(text);
        return parsed ? std::move(*parsed) : Engine::JsonValue();
    }

    static Engine::JsonValue BodyOf(const Engine::WebRequest& request) { return ParseJson(request.body()); }

    static std::vector<std::string> MemberNames(const Engine::JsonValue& value) {
        std::vector<std::string> names;
        for (const auto& member : value.Members()) names.push_back(member.first);
        return names;
    }

    // Whether the request's signature is the player's over its "data" text.
    bool SignedByPlayer(const Engine::JsonValue& body) const {
        std::string result;
        return Utils::PawmarkCrypto::CryptoCheckVerify(_publicKey, body["data"].AsString(), body["signature"].AsString(),
                                                       result);
    }

    // Answers like the game server (status, "STATUS" header with the status line, body) and delivers
    // the reply in the next frame.
    void ReplyAndStep(const std::shared_ptr<Engine::WebRequest>& request, int32_t status, std::string body) {
        ASSERT_TRUE(request);
        ASSERT_TRUE(_backend->Respond(request, status, std::move(body),
                                      {{"STATUS", Engine::FakeWebBackend::StatusLine(status)},
                                       {"Content-Type", "application/json"}}));
        Step();
    }

    // Every reply handler the operation table names for the requests of className is in the
    // processor's method table.
    static void ExpectHandlersCallableByName(Engine::Component& processor, std::string_view className) {
        int found = 0;
        const std::string prefix = std::string(className) + ".";
        for (const Network::NetworkGenerator::Operation& operation : Network::NetworkGenerator::Operations()) {
            if (!operation.requester.starts_with(prefix)) continue;
            ++found;
            EXPECT_TRUE(processor.Invoke(operation.successHandler, Engine::JsonValue::MakeObject()))
                << operation.successHandler;
            EXPECT_TRUE(processor.Invoke(operation.failHandler, Engine::JsonValue::MakeObject()))
                << operation.failHandler;
        }
        EXPECT_GT(found, 0);
    }

    bool Logged(std::string_view text) const { return Contains(_logLines, text); }
    bool LoggedError(std::string_view text) const { return Contains(_errorLines, text); }
    static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    static Interface::InterfaceManager& Interface() { return *Interface::InterfaceManager::Instance(); }
    static GameData::PlayerManager& Player() { return *GameData::PlayerManager::Instance(); }
    static const std::set<int32_t>& SpinnerKeys() { return Interface().SpinnerKeySet(); }

    // The error code of the network error popup on screen, or nothing.
    static std::optional<int32_t> ShownErrorCode() {
        Engine::GameObject* popup = Interface().NetworkErrorPopupObject();
        auto* component = popup ? popup->GetComponent<Interface::NetworkErrorPopup>() : nullptr;
        if (!component) return std::nullopt;
        return component->ErrorCode();
    }

    std::filesystem::path _dir;
    std::shared_ptr<Engine::FakeWebBackend> _backend;
    Engine::GameObject* _uiRoot = nullptr;
    std::string _privateKey;
    std::string _publicKey;
    std::vector<std::string> _logLines;
    std::vector<std::string> _errorLines;
    Engine::Debug::Sink _previousSink;
};

}  // namespace Pawmark::Testing
