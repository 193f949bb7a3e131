/*
 * Checks the player's own logic without decoding a picture: screen-fill geometry, timing, sound,
 * file lookup, the finished event and the reader of MP4 headers. The fixture leaves the video
 * backend at null, so a clip's size and duration come from its container and playback is only a
 * clock that World steps move on. Tests therefore call Play, step past the known duration and
 * check the state on both sides of the end. The geometry and header tests need no player and call
 * their functions directly.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"
#include "engine/video/Mp4HeaderReader.h"
#include "engine/video/VideoGeometry.h"
#include "tests/engine/video/VideoFixture.h"

namespace {

using Engine::VideoGeometry;
using Engine::World;

struct GeometryCase {
    int videoWidth, videoHeight, screenWidth, screenHeight;
    float scale;     // worked out by hand: the larger of the two side ratios
    float uvWidth;   // visible share of the frame's width
    float uvHeight;  // and of its height
};

TEST(VideoGeometryTest, FillsTheScreenKeepingAspectAndCropsTheExcess) {
    const GeometryCase cases[] = {
        // a 9:16 clip: exact on 9:16 screens, cropped top and bottom on 3:4, at the sides on 18.5:9
        {360, 640, 540, 960, 1.5f, 1.0f, 1.0f},
        {360, 640, 1080, 1920, 3.0f, 1.0f, 1.0f},
        {360, 640, 1536, 2048, 4.266667f, 1.0f, 0.75f},
        {360, 640, 1440, 2960, 4.625f, 0.864865f, 1.0f},
        // a 16:9 clip on portrait screens: only a middle strip of its width shows
        {640, 360, 540, 960, 2.666667f, 0.316406f, 1.0f},
        {640, 360, 1080, 1920, 5.333333f, 0.316406f, 1.0f},
        {640, 360, 1536, 2048, 5.688889f, 0.421875f, 1.0f},
        {640, 360, 1440, 2960, 8.222222f, 0.273649f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.videoWidth) + "x" + std::to_string(c.videoHeight) + " on " +
                     std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        const auto g = VideoGeometry::FillScreen(c.videoWidth, c.videoHeight, c.screenWidth, c.screenHeight);
        EXPECT_NEAR(g.scale, c.scale, 1e-4f);
        EXPECT_NEAR(g.uvRect.width, c.uvWidth, 1e-5f);
        EXPECT_NEAR(g.uvRect.height, c.uvHeight, 1e-5f);
        // Centred: the same amount is cropped on both sides.
        EXPECT_NEAR(g.uvRect.x, (1.0f - c.uvWidth) / 2, 1e-5f);
        EXPECT_NEAR(g.uvRect.y, (1.0f - c.uvHeight) / 2, 1e-5f);
        // The expected scales are rounded to six decimals, hence the wider tolerance: 360 *
        // 4.266667 gives 1536.0001 rather than 1536.
        EXPECT_NEAR(g.frameRect.width, c.videoWidth * c.scale, 0.05f);
        EXPECT_NEAR(g.frameRect.height, c.videoHeight * c.scale, 0.05f);
        // The frame may reach beyond the screen, but its centre must not move. For 640x360 on
        // 540x960 it is 1706.67 wide and starts at x = -583.33, which puts the centre at 270, half
        // of 540.
        EXPECT_NEAR(g.frameRect.x + g.frameRect.width / 2, c.screenWidth / 2.0f, 0.01f);
        EXPECT_NEAR(g.frameRect.y + g.frameRect.height / 2, c.screenHeight / 2.0f, 0.01f);
        EXPECT_EQ(g.screenRect.width, static_cast<float>(c.screenWidth));
        EXPECT_EQ(g.screenRect.height, static_cast<float>(c.screenHeight));
    }
    // A zero or negative side, of the video or of the screen, must give scale 0 instead of a
    // division by zero or a negative size.
    EXPECT_EQ(VideoGeometry::FillScreen(0, 360, 540, 960).scale, 0.0f);
    EXPECT_EQ(VideoGeometry::FillScreen(640, 360, 540, -1).scale, 0.0f);
}

// Installs no video backend, so these tests stay headless.
class VideoPlayerTest : public VideoTest::VideoFixture {};

TEST_F(VideoPlayerTest, HeadlessPlaybackEndsAfterTheContainersDuration) {
    Clip("Intro", {.width = 64, .height = 36, .seconds = 1.0, .frameRate = 10, .withAudio = true});
    auto* player = MakePlayer();
    int finishedCalls = 0;
    // The state has to change before the event is raised: a handler that asks the player must
    // already see it as finished.
    player->onFinished().Add([&](Engine::VideoPlayer& p) {
        ++finishedCalls;
        EXPECT_TRUE(p.isFinished());
    });
    player->Play("Videos/Intro");
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->info().width, 64);
    EXPECT_EQ(player->info().height, 36);
    EXPECT_NEAR(player->info().frameRate, 10.0, 0.5);
    EXPECT_NEAR(player->info().duration, 1.0, 0.1);
    EXPECT_TRUE(player->info().hasAudio);
    auto* sound = player->GetComponent<Engine::AudioSource>();
    ASSERT_NE(sound, nullptr) << "the sound track plays through an audio source";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(sound->clip()->length(), player->info().duration, 0.05);

    // While it plays it covers the screen in black (no frames are decoded headless).
    std::vector<Engine::OverlayBatch> batches;
    Engine::Overlay::Collect(batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices[2].position, Engine::Vector2(540, 960));
    EXPECT_EQ(batches[0].vertices[0].color, Engine::Color32(0, 0, 0, 255));

    // Nine steps reach 0.9 s, short of the 1.0 s clip, and four more reach 1.3 s. Both checks keep
    // away from the exact end, since the container's duration may be off by up to 0.1 s.
    World::StepFrames(9, 0.1f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isFinished());
    World::StepFrames(4, 0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isFinished());
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_FALSE(sound->isPlaying());
    // The vector still holds the batch collected earlier, so finding it empty also depends on
    // Collect replacing the old contents.
    Engine::Overlay::Collect(batches);
    EXPECT_TRUE(batches.empty()) << "nothing is drawn once it has finished";
    // Further steps after the end must not raise the event a second time.
    World::StepFrames(3, 0.1f);
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(VideoPlayerTest, ClipWithoutSoundPlaysSilentlyOnTheUnscaledClock) {
    Clip("Quiet", {.width = 36, .height = 64, .seconds = 0.5});
    auto* player = MakePlayer();
    player->Play("Videos/Quiet");
    EXPECT_FALSE(player->info().hasAudio);
    // The audio source is added only for a clip with sound; a silent one leaves the object without
    // it.
    EXPECT_EQ(player->GetComponent<Engine::AudioSource>(), nullptr);
    // Both ratios agree, 540 / 36 = 960 / 64 = 15, so this clip fits without cropping.
    EXPECT_NEAR(player->geometry().scale, 15.0f, 1e-4f) << "36x64 on 540x960";
    Engine::Time::SetTimeScale(0.0f);  // a paused game does not hold the video
    // Eight steps make 0.8 s of unscaled time, enough for the 0.5 s clip even though scaled time
    // stands still.
    World::StepFrames(8, 0.1f);
    EXPECT_TRUE(player->isFinished());
    // The time scale is global, so it is put back for whatever runs next in this process.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(VideoPlayerTest, FindsResourcesAndFiles) {
    const std::string file = Clip("Logo", {.seconds = 0.2});
    // A resource name works with or without its extension, and a full path is returned as it is. A
    // file that does not exist gives an empty string in either form.
    EXPECT_EQ(Engine::VideoPlayer::ResolveFile("Videos/Logo"), file);
    EXPECT_EQ(Engine::VideoPlayer::ResolveFile("Videos/Logo.mp4"), file);
    EXPECT_EQ(Engine::VideoPlayer::ResolveFile(file), file);
    EXPECT_EQ(Engine::VideoPlayer::ResolveFile("Videos/Other"), "");
    EXPECT_EQ(Engine::VideoPlayer::ResolveFile(dir() + "/none.mp4"), "");

    WriteResource(
        "Prefabs/Splash.prefab.json",
        R"({"components": [{"type": "VideoPlayer", "fields": {"file": "Videos/Logo", "playOnAwake": true}}]})");
    auto* object = Engine::Instantiate("Prefabs/Splash");
    ASSERT_NE(object, nullptr);
    auto* player = object->GetComponent<Engine::VideoPlayer>();
    // The check comes after one step, so it holds whether playback starts on instantiation or in
    // the first frame.
    World::Step(0.1f);
    EXPECT_TRUE(player->isPlaying()) << "playOnAwake starts it";
    // Called by name through a string, so renaming the method means changing this text as well.
    player->Invoke("Stop");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isFinished()) << "stopped early is not finished";
}

TEST_F(VideoPlayerTest, MissingOrCorruptFilesFinishAtOnceWithALogLine) {
    const std::string good = ReadAll(Clip("Good", {.seconds = 0.5}));
    WriteFile("Empty.mp4", "");
    WriteFile("Noise.mp4", std::string(4096, '\x5a'));
    WriteFile("Half.mp4", good.substr(0, good.size() / 2));  // the movie box comes last: cut away
    WriteFile("Text.mp4", "this is not a video\n");
    for (const char* name :
         {"Videos/Missing", "Videos/Empty", "Videos/Noise", "Videos/Half", "Videos/Text"}) {
        SCOPED_TRACE(name);
        errors.clear();
        auto* player = MakePlayer();
        int finishedCalls = 0;
        // Subscribed before Play, because a file that cannot be opened finishes inside that call
        // and a later handler would miss the event.
        player->onFinished().Add([&](Engine::VideoPlayer&) { ++finishedCalls; });
        player->Play(name);
        EXPECT_TRUE(player->isFinished());
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(finishedCalls, 1);
        EXPECT_FALSE(errors.empty());
        // The failed player stays in the world for another step, which must not report the end
        // again.
        World::Step(0.1f);
        EXPECT_EQ(finishedCalls, 1);
    }
}

TEST(Mp4HeaderReaderTest, DamagedMovieBoxesAreRefusedWithoutReadingPastThem) {
    const std::string dir = testing::TempDir() + "/pawmark-mp4-reader";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/clip.mp4";
    ASSERT_TRUE(VideoTest::MakeClip(file, {.seconds = 0.3, .withAudio = true}));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t moov = bytes.find("moov");
    ASSERT_NE(moov, std::string::npos);
    // The four-letter type is followed directly by the box's contents. The size field in front of
    // it is not used, so the body runs to the end of the file.
    const std::string body = bytes.substr(moov + 4);
    ASSERT_TRUE(Engine::Mp4HeaderReader::ReadMovie(body).has_value());
    // Cut short or with bytes overwritten, the box either reads as a sane clip or not at all, and
    // no read leaves the buffer (which the sanitizer build checks).
    auto sane = [](const std::optional<Engine::VideoInfo>& info) {
        // Refusing the data counts as sane. A result that is returned must have a positive size,
        // while a duration or frame rate of zero is accepted.
        return !info ||
               (info->width > 0 && info->height > 0 && info->duration >= 0.0 && info->frameRate >= 0.0);
    };
    // Tries every proper prefix, from the empty one to the body less its last byte, so a cut falls
    // inside each field once.
    for (size_t cut = 0; cut < body.size(); ++cut) {
        const auto info = Engine::Mp4HeaderReader::ReadMovie(std::string_view(body).substr(0, cut));
        EXPECT_TRUE(sane(info)) << "cut at " << cut;
        if (cut < 120) {
            EXPECT_FALSE(info.has_value()) << "no video track yet at " << cut;
        }
    }
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        std::string damaged = body;
        // Up to four bytes change per round: positions can repeat, and a random value can equal
        // the byte already there.
        for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random() & 0xff);
        EXPECT_TRUE(sane(Engine::Mp4HeaderReader::ReadMovie(damaged)));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
