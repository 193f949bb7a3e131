#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/AudioTestFixture.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;

// Waits for a condition the audio thread brings about; a generous bound keeps a broken backend
// from hanging the run, while a working one gets there in well under a second.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// The root mean square of 16-bit samples in a byte range of the file.
double Rms(const std::vector<char>& bytes, size_t from, size_t to) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = from; i + 1 < to && i + 1 < bytes.size(); i += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        sum += static_cast<double>(sample) * sample;
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0.0;
}

class SdlAudioBackendTest : public AudioTest::AudioFixture {};

// SDL's "disk" driver writes the mixed device output to a file at the pace of a real device, so
// the test hears what a speaker would have played.
TEST_F(SdlAudioBackendTest, ClipsPlayThroughTheMixerAndReachTheDeviceOutput) {
    const std::string output = dir() + "/device-output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    auto clip = Engine::Resources::Load<AudioClip>("Sound/ef_0903");
    ASSERT_NE(clip, nullptr);
    {
        auto backend = Engine::SdlAudioBackend::Open(22050, 512);
        ASSERT_NE(backend, nullptr) << (errors.empty() ? "" : errors.back());
        EXPECT_EQ(backend->driverName(), "disk");
        EXPECT_EQ(backend->deviceFrequency(), 22050);
        EXPECT_EQ(backend->deviceChannels(), 2);
        Engine::AudioBackend::SetCurrent(backend);

        auto* speaker = Engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        speaker->SetClip(clip);

        // A loop: the position follows what the mixer has taken and stays inside the clip.
        speaker->SetLoop(true);
        speaker->Play();
        EXPECT_TRUE(speaker->isPlaying());
        ASSERT_TRUE(WaitFor([&] { return speaker->time() > 0.1f; }));
        EXPECT_LT(speaker->time(), clip->length());
        speaker->Pause();
        const float held = speaker->time();
        EXPECT_FALSE(speaker->isPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_FLOAT_EQ(speaker->time(), held);
        speaker->UnPause();
        EXPECT_TRUE(speaker->isPlaying());
        speaker->Stop();
        EXPECT_FALSE(speaker->isPlaying());

        // A one-shot ends by itself at the end of the clip.
        speaker->SetLoop(false);
        speaker->Play();
        EXPECT_TRUE(speaker->isPlaying());
        ASSERT_TRUE(WaitFor([&] { return !speaker->isPlaying(); }));
        EXPECT_FLOAT_EQ(speaker->time(), 0.0f);

        Engine::GameObject::Destroy(speaker->gameObject());
        Engine::World::Reset();
        Engine::AudioBackend::SetCurrent(nullptr);
    }  // the last owner closes the device, which flushes the file

    std::ifstream in(output, std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // At least the one-shot: 0.55 s of 16-bit stereo.
    ASSERT_GT(bytes.size(), static_cast<size_t>(0.55 * 22050 * 4));
    EXPECT_GT(Rms(bytes, 0, bytes.size()), 0.02) << "the device received silence";
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(SdlAudioBackendTest, PreloadingDecodesEachClipOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = Engine::SdlAudioBackend::Open(22050, 512);
    ASSERT_NE(backend, nullptr);
    Engine::AudioBackend::SetCurrent(backend);
    auto meow = Engine::Resources::Load<AudioClip>("Sound/Cat/ef_0101");
    auto purr = Engine::Resources::Load<AudioClip>("Sound/Cat/ef_0201");
    ASSERT_TRUE(meow && purr);
    EXPECT_EQ(backend->decodedClipCount(), 0u);
    EXPECT_TRUE(meow->LoadAudioData());
    EXPECT_TRUE(meow->LoadAudioData());
    EXPECT_EQ(backend->decodedClipCount(), 1u);
    EXPECT_TRUE(purr->LoadAudioData());
    EXPECT_EQ(backend->decodedClipCount(), 2u);
    // Playing a preloaded clip decodes nothing more.
    auto* speaker = Engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    speaker->SetClip(meow);
    speaker->Play();
    EXPECT_EQ(backend->decodedClipCount(), 2u);
    // A file the mixer cannot decode is refused with a log line.
    const std::string bogus = dir() + "/bogus.ogg";
    std::ofstream(bogus) << "not audio";
    const auto broken = std::make_shared<AudioClip>("bogus", bogus, 100, 1, 22050);
    EXPECT_FALSE(broken->LoadAudioData());
    EXPECT_TRUE(LoggedErrorContaining("bogus.ogg"));
    Engine::World::Reset();
    Engine::AudioBackend::SetCurrent(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlAudioBackendTest, CreatedClipsPlayAsSilenceOfTheirLength) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = Engine::SdlAudioBackend::Open(22050, 512);
    ASSERT_NE(backend, nullptr);
    Engine::AudioBackend::SetCurrent(backend);
    auto* speaker = Engine::GameObject::Create("Quiet")->AddComponent<AudioSource>();
    speaker->SetClip(AudioClip::Create("gap", 2205, 1, 22050));
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_TRUE(WaitFor([&] { return !speaker->isPlaying(); }));
    Engine::World::Reset();
    Engine::AudioBackend::SetCurrent(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
