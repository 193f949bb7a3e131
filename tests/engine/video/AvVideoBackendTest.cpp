/*
 * Runs the video player on the real decoding backend, with clips made on the spot and one shipped
 * clip. A test starts playback, collects the overlay batches to get at the frame texture, then
 * advances the world in fixed 0.1 s steps and looks at the pixels again. Playback time comes from
 * those steps, so the expected colours and end states follow from counting them. Damaged files
 * take the same path and must end as finished.
 */
#include "engine/video/av/AvVideoBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/video/VideoFixture.h"
#include "tests/support/TestPaths.h"

namespace {

using Engine::Color32;
using Engine::World;

class AvVideoBackendTest : public VideoTest::VideoFixture {
protected:
    // The base set-up clears the video backend, so the decoding one has to be installed after it.
    void SetUp() override {
        VideoFixture::SetUp();
        Engine::VideoBackend::SetCurrent(std::make_shared<Engine::AvVideoBackend>());
    }

    // Within a little of the colour: the clip went through 4:2:0 H.264 and back.
    static bool Near(Color32 got, Color32 want) {
        // Each channel may differ by up to 40 on its own, and alpha is not compared.
        auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
        return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
    }
};

TEST_F(AvVideoBackendTest, DecodesFramesUprightAtTheirTimesAndFinishesAtTheEnd) {
    Clip("Changing",
         {.width = 64, .height = 64, .seconds = 1.0, .frameRate = 10, .withAudio = true, .changing = true});
    auto* player = MakePlayer();
    player->Play("Videos/Changing");
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->info().width, 64);
    EXPECT_NEAR(player->info().frameRate, 10.0, 0.01);

    std::vector<Engine::OverlayBatch> batches;
    Engine::Overlay::Collect(batches);
    ASSERT_EQ(batches.size(), 1u) << "the first frame at once, over the whole screen";
    // The pointer is kept for the whole test: the later colour checks read this same texture, so
    // they also need playback to write new frames into it in place.
    const auto frame = std::dynamic_pointer_cast<Engine::Texture2D>(batches[0].texture);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 64);
    // Texture rows run from the bottom: the picture's top (red) is the last row.
    EXPECT_TRUE(Near(frame->GetPixel(32, 60), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(frame->GetPixel(32, 3), Color32(0, 0, 255, 255)));
    // 64x64 on 540x960: cropped at the sides, the whole height shown.
    EXPECT_NEAR(batches[0].vertices[0].uv.x, (1.0f - 540.0f / 960.0f) / 2, 1e-4f);
    // The scale is 960 / 64 = 15, which makes the frame 960 wide. The screen shows 540 / 960 =
    // 0.5625 of that, starting at u = 0.21875, while v runs the full way to 1.
    EXPECT_NEAR(batches[0].vertices[2].uv.y, 1.0f, 1e-5f);
    EXPECT_EQ(batches[0].vertices[2].position, Engine::Vector2(540, 960));

    auto* sound = player->GetComponent<Engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(sound->clip()->length(), 1.0f, 0.1f);
    // Copied into a string of its own, because the path is needed again after playback has ended.
    const std::string wav = sound->clip()->file();
    EXPECT_TRUE(std::filesystem::exists(wav));

    // The picture changes at 0.5 s, half of the clip's 1.0 s. Four steps reach 0.4 s, two more
    // reach 0.6 s, and the last six reach 1.2 s, past the end.
    World::StepFrames(4, 0.1f);
    EXPECT_TRUE(Near(frame->GetPixel(32, 60), Color32(255, 0, 0, 255))) << "0.4 s: still the first half";
    World::StepFrames(2, 0.1f);
    EXPECT_TRUE(Near(frame->GetPixel(32, 60), Color32(0, 255, 0, 255))) << "0.6 s: the top has turned green";
    EXPECT_TRUE(player->isPlaying());
    World::StepFrames(6, 0.1f);
    EXPECT_TRUE(player->isFinished());
    EXPECT_FALSE(std::filesystem::exists(wav)) << "the decoded sound goes with the playback";
}

TEST_F(AvVideoBackendTest, MissingOrCorruptFilesFinishAtOnceWithALogLine) {
    const std::string good = ReadAll(Clip("Good", {.seconds = 0.5}));
    std::string scrambled = good;
    // Keep the container, spoil the picture data behind its first kilobyte.
    for (size_t i = 1024; i < scrambled.size(); i += 3) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    WriteFile("Empty.mp4", "");
    WriteFile("Noise.mp4", std::string(4096, '\x5a'));
    WriteFile("Half.mp4", good.substr(0, good.size() / 2));
    WriteFile("Scrambled.mp4", scrambled);
    for (const char* name : {"Videos/Missing", "Videos/Empty", "Videos/Noise", "Videos/Half"}) {
        SCOPED_TRACE(name);
        // Emptied for each file, so every name has to log an error of its own.
        errors.clear();
        auto* player = MakePlayer();
        player->Play(name);
        EXPECT_TRUE(player->isFinished());
        EXPECT_FALSE(errors.empty());
    }
    // Damage past the headers shows as far as it decodes and then ends; it never hangs or crashes.
    auto* player = MakePlayer();
    player->Play("Videos/Scrambled");
    World::StepFrames(10, 0.1f);
    EXPECT_TRUE(player->isFinished());
}

// The game's own splash clip, from the shipped resources: portrait, with sound, and its first
// picture is the cream background.
TEST_F(AvVideoBackendTest, ShippedSplashClipPlays) {
    // Replaces the resource root before Play looks the clip up by name.
    Engine::Resources::SetRoot(PawmarkTest::TestPaths::ResourceRoot());
    auto* player = MakePlayer();
    player->Play("CI");
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->info().width, 540);
    EXPECT_EQ(player->info().height, 960);
    EXPECT_TRUE(player->info().hasAudio);
    EXPECT_GT(player->info().duration, 1.5);
    EXPECT_LT(player->info().duration, 4.0);
    std::vector<Engine::OverlayBatch> batches;
    Engine::Overlay::Collect(batches);
    ASSERT_EQ(batches.size(), 1u);
    const auto frame = std::dynamic_pointer_cast<Engine::Texture2D>(batches[0].texture);
    ASSERT_NE(frame, nullptr);
    // Row 900 of 960 lies near the top of the picture, since rows count from the bottom.
    EXPECT_TRUE(Near(frame->GetPixel(270, 900), Color32(255, 246, 232, 255)));
    // 45 steps make 4.5 s, beyond the 4.0 s upper limit just checked for the duration.
    World::StepFrames(45, 0.1f);
    EXPECT_TRUE(player->isFinished());
}

}  // namespace
