/*
 * Follows a decoded video frame all the way to the rendered picture. The test plays a two-coloured
 * clip over a white scene, renders it and measures colour shares in regions of the screen, then
 * steps past the end and expects the white scene again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioBackend.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/av/AvVideoBackend.h"
#include "tests/engine/render/RenderTestFixture.h"
#include "tests/engine/video/VideoClipMaker.h"

namespace {

using RenderTest::PictureCompare;

class VideoRenderTest : public RenderTest::RenderFixture {
protected:
    // Sets up a 90x160 screen first, then replaces the backends, so that frames are really decoded
    // while sound stays on the null backend.
    void SetUp() override {
        SetUpScreen(90, 160);
        Engine::AudioBackend::SetCurrent(nullptr);
        Engine::VideoBackend::SetCurrent(std::make_shared<Engine::AvVideoBackend>());
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Engine::VideoBackend::SetCurrent(nullptr);
    }
};

// A decoded frame covers the whole screen over the scene: a square clip on a 9:16 screen fills
// the height and loses its sides, top half red over bottom half blue, upright.
TEST_F(VideoRenderTest, DecodedFrameFillsTheScreenOverTheScene) {
    const std::string file = dir() + "/Resources/Square.mp4";
    // The top half turns green at 0.5 s; the picture is taken right after Play, while it is still
    // red.
    ASSERT_TRUE(VideoTest::MakeClip(file, {.width = 64, .height = 64, .seconds = 1.0, .changing = true}));
    MakeCamera({0, 0, -5}, {1, 1, 1, 1});  // a white scene that must not show
    auto* player = Engine::GameObject::Create("Splash")->AddComponent<Engine::VideoPlayer>();
    player->Play("Square");
    ASSERT_TRUE(player->isPlaying());
    auto picture = Render();
    PictureCompare::Save(*picture, "video-frame");

    const auto red = PictureCompare::Near({255, 0, 0, 255}, 40);
    const auto blue = PictureCompare::Near({0, 0, 255, 255}, 40);
    // Boxes are x, y, width and height with y counted from the bottom, so this one covers rows 84
    // to 159 and the next rows 0 to 75. The eight rows around the middle are left out, because
    // scaling and video compression blend the colours there.
    EXPECT_GT(PictureCompare::Fraction(*picture, red, {0, 84, 90, 76}), 0.97f) << "top half";
    EXPECT_GT(PictureCompare::Fraction(*picture, blue, {0, 0, 90, 76}), 0.97f) << "bottom half";
    EXPECT_EQ(PictureCompare::Fraction(*picture, PictureCompare::Near({255, 255, 255, 255}, 40)), 0.0f)
        << "nothing of the scene shows";
    const Engine::Rect redBox = PictureCompare::BoundingBox(*picture, red);
    EXPECT_NEAR(redBox.y, 80.0f, 2.0f) << "the middle of the frame is the middle of the screen";

    // Twelve steps make 1.2 s, past the 1.0 s clip.
    Engine::World::StepFrames(12, 0.1f);
    ASSERT_TRUE(player->isFinished());
    picture = Render();
    EXPECT_GT(PictureCompare::Fraction(*picture, PictureCompare::Near({255, 255, 255, 255}, 8)), 0.99f)
        << "the scene is back once the video has finished";
}

}  // namespace
