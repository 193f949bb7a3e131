#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/base/JsonValue.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/model/ModelRegistration.h"
#include "engine/net/FakeWebBackend.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "game/common/NetworkConstants.h"
#include "game/gamedata/PlayerManager.h"
#include "game/interface/InterfaceManager.h"
#include "game/network/NetworkManager.h"
#include "tests/game/transport/TestWorldSupport.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Testing {

// A fresh world per test: the shipped resources, a private data directory and preferences, a scripted
// web backend polled by every frame, a widget root named "UI Root" for popups, and the server address
// "https://game.test:8443". Log lines are collected instead of printed. A world for more of the game
// names its own folder and forgets its own managers as well.
class TransportTestWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        _dir = FreshTestFolder(FolderPrefix());
        std::filesystem::create_directories(_dir / "data");
        _previousSink = Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? _errorLines : _logLines).emplace_back(line);
        });

        Engine::World::Reset();
        ForgetManagers();
        ForgetFeatureManagers();
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Application::SetPersistentDataPath((_dir / "data").string());
        Engine::Resources::SetRoot(ShippedResourceRoot().string());
        // The main scene holds its room as a model.
        Engine::ModelRegistration::RegisterAll();
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        Engine::PlayerPrefs::DeleteAll();
        Common::NetworkConstants::SetServerUrl("game.test");
        Common::NetworkConstants::SetServerPort(":8443");

        _backend = std::make_shared<Engine::FakeWebBackend>();
        Engine::WebRequest::SetBackend(_backend);
        Engine::WebRequestPump::Install();

        _uiRoot = Engine::GameObject::Create("UI Root");
        _uiRoot->AddComponent<Widgets::UIRoot>();
    }

    void TearDown() override {
        Engine::World::Reset();
        ForgetManagers();
        ForgetFeatureManagers();
        Engine::WebRequestPump::Uninstall();
        Engine::WebRequest::SetBackend(nullptr);
        Common::NetworkConstants::ResetSettings();
        Engine::Application::ClearSystemLanguageOverride();
        Engine::Clock::SetCurrent(nullptr);
        Engine::Debug::SetSink(_previousSink);
        std::filesystem::remove_all(_dir);
    }

    static void ForgetManagers() { ForgetCoreManagers(); }
    // The test's folder is named after this.
    virtual std::string_view FolderPrefix() const { return "pawmark_transport_"; }
    // The state of the managers a world for more of the game adds, forgotten right after the core's.
    virtual void ForgetFeatureManagers() {}

    static std::filesystem::path ShippedRoot() { return ShippedResourceRoot(); }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    // Steps frames until the active scene has that name (scene files are read on a worker thread).
    static bool StepUntilScene(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Engine::SceneManager::GetActiveScene().name() != name &&
               std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Engine::SceneManager::GetActiveScene().name() == name;
    }

    // The requests waiting for an answer, oldest first.
    const std::vector<std::shared_ptr<Engine::WebRequest>>& Waiting() const { return _backend->Waiting(); }

    // The last waiting request, or null.
    std::shared_ptr<Engine::WebRequest> LastWaiting() const {
        return _backend->Waiting().empty() ? nullptr : _backend->Waiting().back();
    }

    // The waiting request for this path ("/heart_beat"), oldest first; null when there is none.
    std::shared_ptr<Engine::WebRequest> WaitingFor(std::string_view path) const {
        for (const auto& request : _backend->Waiting()) {
            if (request->url().ends_with(path)) return request;
        }
        return nullptr;
    }

    static Engine::JsonValue BodyOf(const Engine::WebRequest& request) {
        std::optional<Engine::JsonValue> body = Engine::JsonValue::Parse(request.body());
        if (!body) return Engine::JsonValue();
        return std::move(*body);
    }

    // Answers like the game server: the status, the "STATUS" header with the whole status line, the body.
    void Reply(const std::shared_ptr<Engine::WebRequest>& request, int32_t status, std::string body) {
        ASSERT_TRUE(request);
        ASSERT_TRUE(_backend->Respond(
            request, status, std::move(body),
            {{"STATUS", Engine::FakeWebBackend::StatusLine(status)}, {"Content-Type", "application/json"}}));
    }

    // Answers and delivers the reply in the next frame.
    void ReplyAndStep(const std::shared_ptr<Engine::WebRequest>& request, int32_t status, std::string body) {
        Reply(request, status, std::move(body));
        Step();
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
    static Network::NetworkManager& Network() { return *Network::NetworkManager::Instance(); }

    // The error code of the network error popup on screen, or nothing.
    static std::optional<int32_t> ShownErrorCode() { return Pawmark::Testing::ShownErrorCode(); }

    // Every reply handler the operation table names for the requests of className is in the
    // processor's method table.
    static void ExpectHandlersCallableByName(Engine::Component& processor, std::string_view className) {
        Pawmark::Testing::ExpectHandlersCallableByName(processor, className);
    }

    std::filesystem::path _dir;
    std::shared_ptr<Engine::FakeWebBackend> _backend;
    Engine::GameObject* _uiRoot = nullptr;
    std::vector<std::string> _logLines;
    std::vector<std::string> _errorLines;
    Engine::Debug::Sink _previousSink;
};

}  // namespace Pawmark::Testing
