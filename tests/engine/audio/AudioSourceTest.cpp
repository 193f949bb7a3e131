/*
 * Plays clips through an AudioSource on the null audio backend and checks whether it is playing
 * and at which position. Nothing is heard: World::Step moves the position by the frame's time, so
 * the results are exact and need no waiting. Each test starts from the fixture's source, which
 * already holds a one-second clip, and calls Play before stepping. The last tests swap the backend
 * under a playing source and create a source from a template.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestFixture.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::World;

// Ten of these steps play the one-second clip to its end.
constexpr float kStep = 0.1f;

class AudioSourceTest : public AudioTest::AudioFixture {
protected:
    // The base SetUp has to come first: it prepares the world and the backend that the source is
    // then created in.
    void SetUp() override {
        AudioFixture::SetUp();
        source = Engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        oneSecond = AudioClip::Create("one-second", 22050, 1, 22050);
        source->SetClip(oneSecond);
    }

    // Belongs to the Speaker object, so the test must not delete it.
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> oneSecond;
};

TEST_F(AudioSourceTest, AOneShotClipAdvancesWithFrameTimeAndStopsAtItsEnd) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    World::StepFrames(4, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-5f);
    World::StepFrames(5, kStep);
    EXPECT_NEAR(source->time(), 0.9f, 1e-5f);
    // The tenth step reaches 1.0 s. Reaching the end is enough to stop, and a finished source
    // reports position 0, not the clip's length.
    World::Step(kStep);  // exactly at the end
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    World::StepFrames(10, kStep);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopWrapsAroundAndLeavingTheLoopEndsTheCurrentRound) {
    source->SetLoop(true);
    source->Play();
    // 2.3 s of a one-second loop: two full rounds and 0.3 s of the third.
    World::StepFrames(23, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
    // Leaving the loop keeps the position and lets this round finish: 0.3 s + 6 steps = 0.9 s, and
    // one more step ends it.
    source->SetLoop(false);
    EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
    World::StepFrames(6, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-5f);
    World::Step(kStep);
    EXPECT_FALSE(source->isPlaying());
    // A finished one-shot does not come back when the loop is switched on again.
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionStopRewinds) {
    source->Play();
    World::StepFrames(3, kStep);
    source->Pause();
    // Two seconds pass during the pause, twice the clip's length, so a position that kept running
    // would show.
    World::StepFrames(20, kStep);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-5f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Continues from the held 0.3 s, so two steps lead to 0.5 s.
    World::StepFrames(2, kStep);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // Play again starts over, and Play while playing restarts.
    source->Play();
    World::StepFrames(4, kStep);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundKeepsRealTimeWhenGameTimeIsScaled) {
    Engine::Time::SetTimeScale(0.0f);
    source->Play();
    // With a time scale of 0 game time stands still, yet the source moves the full 5 x 0.1 s.
    World::StepFrames(5, kStep);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5f);
    // The scale is shared by the whole process, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndNoClipPlaysNothing) {
    source->Play();
    World::Step(kStep);
    // 100 frames at 100 Hz also last one second, so the stop comes from the change of clip and not
    // from a shorter length.
    source->SetClip(AudioClip::Create("other", 100, 1, 100));
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // An empty clip has nothing to play either.
    source->SetClip(AudioClip::Create("empty", 0, 1, 22050));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Play on a disabled source is refused with a log line that names its object.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("disabled source of Speaker"));
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the whole object stops the sound just as disabling the component does.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteKeepsIt) {
    source->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    source->SetVolume(0.4f);
    // Mute is kept apart from the volume, so the 0.4 is still there for unmuting.
    source->SetMute(true);
    EXPECT_TRUE(source->mute());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    // A muted source still plays (silently) and keeps its position.
    source->Play();
    World::Step(kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 1e-5f);
}

// A backend that counts the voices it makes, to see sources move to a newly installed backend.
class CountingBackend : public Engine::NullAudioBackend {
public:
    // Counts the request, then hands out an ordinary null voice, so playback behaves as in the
    // other tests.
    std::unique_ptr<Engine::AudioVoice> CreateVoice() override {
        ++made;
        return NullAudioBackend::CreateVoice();
    }
    int made = 0;
};

TEST_F(AudioSourceTest, SourcesMoveToANewBackendAtTheirNextPlay) {
    source->Play();
    auto counting = std::make_shared<CountingBackend>();
    // Installed while the source is playing. The voice in use stays with the old backend, and the
    // new one is not asked for a voice until the next Play.
    Engine::AudioBackend::SetCurrent(counting);
    EXPECT_TRUE(source->isPlaying());  // still on the backend that started it
    EXPECT_EQ(counting->made, 0);
    source->Play();
    EXPECT_EQ(counting->made, 1);
    EXPECT_TRUE(source->isPlaying());
    // A second Play on the same backend reuses the voice, so the count stays at 1.
    source->Play();
    EXPECT_EQ(counting->made, 1);
    // Setting no backend brings back the default, which is the null backend.
    Engine::AudioBackend::SetCurrent(nullptr);
    EXPECT_EQ(Engine::AudioBackend::Current()->name(), "null");
}

TEST_F(AudioSourceTest, TemplatesSetTheClipByPathAndCanPlayOnAwake) {
    namespace fs = std::filesystem;
    const std::string root = dir() + "/Resources";
    fs::create_directories(root + "/Sound");
    fs::create_directories(root + "/Prefabs");
    // The shipped sound has to be looked up before SetRoot below, while paths still resolve
    // against the project's resources. The fixture restores the earlier root in TearDown.
    fs::copy_file(Engine::Resources::ResolvePath("Sound/ef_0801", {".ogg"}), root + "/Sound/ef_0801.ogg");
    std::ofstream(root + "/Prefabs/Chime.prefab.json") << R"({
      "name": "Chime",
      "components": [{"type": "AudioSource", "fields": {
        "clip": "Sound/ef_0801", "loop": true, "volume": 1.5, "playOnAwake": true}}]
    })";
    Engine::Resources::SetRoot(root);
    auto* chime = Engine::Instantiate("Prefabs/Chime");
    ASSERT_NE(chime, nullptr);
    auto* s = chime->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_EQ(s->clip()->name(), "ef_0801");
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);  // clamped
    // Already playing although no frame has been stepped: playOnAwake takes effect within
    // Instantiate.
    EXPECT_TRUE(s->isPlaying());
    // Methods by name.
    EXPECT_TRUE(s->Invoke("Stop"));
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
