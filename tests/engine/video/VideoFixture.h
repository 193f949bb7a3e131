/*
 * Gives video tests a known starting state and the means to put clips, or arbitrary bytes, where
 * the player looks for them. Derived fixtures run this set-up first and then install a backend of
 * their own if they need decoding.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/core/EngineTestFixture.h"
#include "tests/engine/video/VideoClipMaker.h"

namespace VideoTest {

// The engine fixture on the null audio backend with a portrait screen; clips go under the
// private resource root's "Videos" folder.
class VideoFixture : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AudioBackend::SetCurrent(nullptr);
        Engine::VideoBackend::SetCurrent(nullptr);
        Engine::Screen::SetSize(540, 960);
    }
    // The base tear-down runs while the test's video backend is still set; only then is it
    // dropped, so the next test does not inherit it.
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::VideoBackend::SetCurrent(nullptr);
    }

    // Makes "Videos/<name>.mp4" under the resource root and returns its file path.
    std::string Clip(const std::string& name, const ClipSettings& clip) {
        const std::string file = dir() + "/Resources/Videos/" + name + ".mp4";
        // ffmpeg does not create missing folders, so the folder must exist before the clip is
        // made.
        std::filesystem::create_directories(dir() + "/Resources/Videos");
        EXPECT_TRUE(MakeClip(file, clip)) << "ffmpeg could not make " << file;
        return file;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string file = dir() + "/Resources/Videos/" + name;
        std::filesystem::create_directories(dir() + "/Resources/Videos");
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string ReadAll(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Engine::VideoPlayer* MakePlayer() {
        return Engine::GameObject::Create("Splash")->AddComponent<Engine::VideoPlayer>();
    }
};

}  // namespace VideoTest
