/*
 * Gives each test an empty world, a temporary folder of its own and a captured log, and removes
 * them afterwards. SetUp points resources and preferences into the folder and installs a sink that
 * sorts log lines into errors and lines, which tests read directly or through
 * LoggedErrorContaining. A derived fixture that overrides SetUp or TearDown must call the base
 * version too, first in SetUp and last in TearDown.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace EngineTest {

// A clean world, a private resource root and preferences file in a temporary folder, and the log
// captured for checks.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "pawmark-engine-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer that ends in
        // a null character.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        _dir = mkdtemp(name.data());
        Engine::Resources::SetRoot(_dir + "/Resources");
        fs::create_directories(_dir + "/Resources");
        Engine::PlayerPrefs::SetFilePath(_dir + "/config/prefs.json");
        Engine::Debug::SetQuiet(true);
        // The sink captures this, so it must be replaced before the fixture is destroyed; TearDown
        // does that.
        _previousSink = Engine::Debug::SetSink(
            [this](bool isError, std::string_view line) { (isError ? errors : lines).emplace_back(line); });
    }
    void TearDown() override {
        // Reset first, while the sink and the folder still exist, in case components log or touch
        // files as they go.
        Engine::World::Reset();
        Engine::Debug::SetSink(_previousSink);
        Engine::Debug::SetQuiet(false);
        std::filesystem::remove_all(_dir);
    }

    // Writes a file under the resource root.
    void WriteResource(const std::string& relative, const std::string& text) {
        std::filesystem::path p = _dir + "/Resources/" + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    bool LoggedErrorContaining(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    const std::string& dir() const { return _dir; }

    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    std::string _dir;
    Engine::Debug::Sink _previousSink;
};

}  // namespace EngineTest
