/*
 * Gives every interface test its own engine world and takes it down afterwards. SetUp copies the
 * templates and the language table into a temporary directory, resets the world and the managers,
 * and then points resources and preferences at the copies. Tests drive the engine themselves by
 * stepping frames, and the two waiting helpers step until a condition holds or ten seconds have
 * passed. World, managers, preferences and resource root are reached through static calls, so a
 * test's changes outlive it unless TearDown undoes them.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/interface/InterfaceManager.h"
#include "game/language/LanguageManager.h"
#include "game/sound/SoundManager.h"
#include "tests/support/TestPaths.h"
#include "widgets/UIRoot.h"

namespace Pawmark::Interface::Testing {

// A fresh world per test: a private resource root holding the shipped interface templates and
// language table plus a small "TitleScene", private preferences, an English device and a scene
// with a widget root named "UI Root".
class InterfaceTestWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        namespace fs = std::filesystem;
        Engine::Debug::SetQuiet(true);
        // The process id and the test name keep test programs that run side by side out of each
        // other's directories.
        _dir = fs::temp_directory_path() / ("pawmark_interface_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have left this directory behind, and copy_file
        // below throws when its target exists.
        fs::remove_all(_dir);
        const fs::path shipped = ShippedRoot();
        fs::create_directories(_dir / "res/Prefabs");
        fs::create_directories(_dir / "res/Contents");
        fs::create_directories(_dir / "res/Scenes");
        // A private copy lets a test overwrite a template, as one of the popup tests does.
        fs::copy(shipped / "Prefabs/Interface", _dir / "res/Prefabs/Interface", fs::copy_options::recursive);
        fs::copy_file(shipped / "Contents/language_data.json", _dir / "res/Contents/language_data.json");
        // Copying a directory that does not exist would throw, so the sounds are optional here.
        if (fs::exists(shipped / "Sound"))
            fs::copy(shipped / "Sound", _dir / "res/Sound", fs::copy_options::recursive);
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before anything can load it.
        std::ofstream(_dir / "res/Scenes/TitleScene.scene.json")
            << R"({"name": "TitleScene", "objects": [{"name": "UI Root", "components": [{"type": "UIRoot"}]},
                                                     {"name": "TitleMarker"}]})";

        Engine::World::Reset();
        ResetManagers();
        Engine::Application::SetRunning(true);
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Resources::SetRoot((_dir / "res").string());
        Engine::PlayerPrefs::SetFilePath((_dir / "prefs.json").string());
        // Must follow SetFilePath, so that the deletion works on this test's own preferences.
        Engine::PlayerPrefs::DeleteAll();

        _uiRoot = Engine::GameObject::Create("UI Root");
        _uiRoot->AddComponent<Widgets::UIRoot>();
    }

    void TearDown() override {
        Engine::World::Reset();
        ResetManagers();
        // A test may have ended the game, as the update notice does.
        Engine::Application::SetRunning(true);
        Engine::Application::ClearSystemLanguageOverride();
        Engine::Resources::SetRoot(ShippedRoot().string());
        Engine::Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(_dir);
    }

    // A destroyed manager is not made again until its static state is reset, so this belongs with
    // each World::Reset.
    static void ResetManagers() {
        InterfaceManager::ResetInstanceState();
        Language::LanguageManager::ResetInstanceState();
        Sound::SoundManager::ResetInstanceState();
    }

    static std::filesystem::path ShippedRoot() {
        return std::filesystem::path(PawmarkTest::TestPaths::ResourceRoot());
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    // Steps frames until the operation is done (scene files are read on a worker thread).
    static bool StepUntilDone(const std::shared_ptr<Engine::AsyncOperation>& operation) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!operation->isDone() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked again because the loop also ends at the deadline; false means the operation timed
        // out.
        return operation->isDone();
    }

    // Steps frames until the active scene has that name.
    static bool StepUntilScene(const std::string& name) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Engine::SceneManager::GetActiveScene().name() != name &&
               std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Engine::SceneManager::GetActiveScene().name() == name;
    }

    std::filesystem::path _dir;
    Engine::GameObject* _uiRoot = nullptr;
};

}  // namespace Pawmark::Interface::Testing
