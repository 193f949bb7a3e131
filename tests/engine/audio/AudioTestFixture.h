#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace AudioTest {

// A clean world on the null audio backend, the project's resource root, a private preferences
// file and a temporary folder, with the log captured.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Engine::AudioBackend::SetCurrent(nullptr);
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pawmark-audio-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        _dir = mkdtemp(name.data());
        _previousRoot = Engine::Resources::Root();
        if (const char* root = std::getenv("PAWMARK_RESOURCE_ROOT")) Engine::Resources::SetRoot(root);
        Engine::PlayerPrefs::SetFilePath(_dir + "/prefs.json");
        Engine::Debug::SetQuiet(true);
        _previousSink = Engine::Debug::SetSink([this](bool isError, std::string_view line) {
            (isError ? errors : lines).emplace_back(line);
        });
    }
    void TearDown() override {
        Engine::World::Reset();
        Engine::AudioBackend::SetCurrent(nullptr);
        Engine::Debug::SetSink(_previousSink);
        Engine::Debug::SetQuiet(false);
        Engine::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_dir);
    }

    bool Logged(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    bool LoggedError(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    const std::string& dir() const { return _dir; }

    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    std::string _dir;
    std::string _previousRoot;
    Engine::Debug::Sink _previousSink;
};

}  // namespace AudioTest
