#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/World.h"
#include "engine/video/av/AvVideoBackend.h"
#include "tests/engine/video/VideoFixture.h"

namespace {

class AvVideoSoundTest : public VideoTest::VideoFixture {};

// The clip's sound track (a 660 Hz tone) reaches the device through SDL's mixer: SDL's "disk"
// driver writes what a speaker would have played to a file, at a real device's pace.
TEST_F(AvVideoSoundTest, SoundTrackPlaysThroughTheAudioBackend) {
    Clip("Tone", {.width = 32, .height = 32, .seconds = 1.0, .withAudio = true});
    const std::string output = dir() + "/device-output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    constexpr int kRate = 22050;
    {
        auto audio = Engine::SdlAudioBackend::Open(kRate, 512);
        ASSERT_NE(audio, nullptr) << (errors.empty() ? "" : errors.back());
        Engine::AudioBackend::SetCurrent(audio);
        Engine::VideoBackend::SetCurrent(std::make_shared<Engine::AvVideoBackend>());
        auto* player = MakePlayer();
        player->Play("Videos/Tone");
        ASSERT_TRUE(player->isPlaying());
        for (int frame = 0; frame < 40 && !player->isFinished(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Engine::World::Step(0.05f);
        }
        EXPECT_TRUE(player->isFinished());
        Engine::World::Reset();
        Engine::AudioBackend::SetCurrent(nullptr);
    }  // the last owner closes the device, which flushes the file
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Left channel of the 16-bit stereo output: its loudness and, from its zero crossings over the
    // sounding part, its pitch.
    std::vector<int> left;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        left.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    size_t first = 0, last = 0, crossings = 0;
    double energy = 0;
    for (size_t i = 1; i < left.size(); ++i) {
        if (std::abs(left[i]) > 300) {
            if (!first) first = i;
            last = i;
        }
        if ((left[i - 1] < 0) != (left[i] < 0) && first) ++crossings;
        energy += static_cast<double>(left[i]) * left[i];
    }
    ASSERT_GT(last, first) << "the device received silence";
    const double seconds = static_cast<double>(last - first) / kRate;
    EXPECT_GT(seconds, 0.7);
    EXPECT_NEAR(crossings / (2.0 * seconds), 660.0, 40.0);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(left.size())), 1000.0);
}

}  // namespace
