/*
 * Runs the sound manager on the null audio backend and checks which clip each channel holds,
 * whether it plays, its volume and its position. A test gets the manager through Instance(), asks
 * for music or effects by key, and moves time forward with fixed steps, so fades and playing
 * positions can be worked out exactly. Preferences and the backend are read when the manager is
 * created, so they have to be set before the first Instance() call. One channel carries the music
 * with its fades, and three are shared among the effects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/audio/AudioTestFixture.h"

namespace {

using Engine::AudioSource;
using Engine::World;
using Pawmark::Sound::SoundManager;

// Seconds per frame: ten frames make one second in all the timings below.
constexpr float kStep = 0.1f;

// The audio fixture (a fresh world on the null audio backend with the shipped clips, a private
// preferences file, the log captured) with the manager forgotten and the application running.
class SoundManagerTest : public AudioTest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The manager is remembered in static state, which outlives the world the base has just
        // replaced.
        SoundManager::ResetInstanceState();
        Engine::Application::SetRunning(true);
    }
    void TearDown() override {
        AudioFixture::TearDown();
        // The reset follows the base tear-down, so that anything it does to the manager is
        // forgotten too. The running flag goes back on because a test may have left it off.
        SoundManager::ResetInstanceState();
        Engine::Application::SetRunning(true);
    }

    // Index of the effect channel, or -1.
    int ChannelIndex(SoundManager* m, AudioSource* s) {
        // Turns the channel pointer into a number, so that a failed expectation shows which
        // channel was picked.
        for (int i = 0; i < m->audioSFXPollCount(); ++i)
            if (m->SFXAudioSource(i) == s) return i;
        return -1;
    }
    // A missing channel and a channel without a clip both give an empty name. Clip names carry no
    // extension: the key "bg_02.mp3" plays the clip "bg_02".
    std::string ClipOn(AudioSource* s) { return s && s->clip() ? s->clip()->name() : ""; }
};

TEST_F(SoundManagerTest, InstanceIsCreatedOnceKeptAcrossScenesAndGoneOnceDestroyed) {
    SoundManager* m = SoundManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "SoundManager");
    EXPECT_TRUE(m->gameObject()->isDontDestroyOnLoad());
    EXPECT_EQ(SoundManager::Instance(), m);

    Engine::GameObject::Destroy(m->gameObject());
    // The destroyed manager is looked for after a full step; from then on Instance() must give
    // null and not make a new object.
    World::Step(kStep);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("SoundManager"), nullptr);  // not made again
}

TEST_F(SoundManagerTest, InstanceFindsTheManagerOfTheSceneAndIsNullWhenTheGameIsNotRunning) {
    auto* holder = Engine::GameObject::Create("Audio");
    // The channel is added before the manager, so that it is already there to be taken over.
    auto* own = holder->AddComponent<AudioSource>();
    auto* placed = holder->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), placed);
    // The channel already on the object becomes the music channel; three effect channels are added.
    EXPECT_EQ(placed->BGMAudioSource(), own);
    EXPECT_EQ(holder->GetComponents<AudioSource>().size(), 4u);

    // The placed manager still exists, so the null below comes from the running flag alone.
    Engine::Application::SetRunning(false);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, TheManagerPlacedInTheTitleSceneKeepsPlayingThroughTheNextScene) {
    namespace fs = std::filesystem;
    const std::string root = dir() + "/Resources";
    fs::create_directories(root + "/Scenes");
    // Copies the real clips while the root still points at the shipped resources; the root is
    // switched only after the copies and the two scene files are complete.
    fs::copy(Engine::Resources::Root() + "/Sound", root + "/Sound", fs::copy_options::recursive);
    std::ofstream(root + "/Scenes/TitleScene.scene.json")
        << R"({"name": "TitleScene", "objects": [{"name": "Sound", "components": [{"type": "SoundManager"}]}]})";
    std::ofstream(root + "/Scenes/MainScene.scene.json")
        << R"({"name": "MainScene", "objects": [{"name": "Cat"}]})";
    Engine::Resources::SetRoot(root);

    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    SoundManager* m = SoundManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Sound");  // found, not made
    m->PlayBGM("bg_02.mp3", false);
    World::StepFrames(10, kStep);

    ASSERT_TRUE(Engine::SceneManager::LoadScene("MainScene"));
    World::StepFrames(10, kStep);
    EXPECT_EQ(SoundManager::Instance(), m);
    EXPECT_NE(Engine::GameObject::Find("Cat"), nullptr);
    EXPECT_TRUE(m->BGMAudioSource()->isPlaying());
    // One second before the scene change and one after it add up to 2.0, so loading a scene
    // neither restarts nor pauses the music.
    EXPECT_NEAR(m->BGMAudioSource()->time(), 2.0f, 1e-3f);
}

TEST_F(SoundManagerTest, StartUpMakesOneMusicLoopAndThreeEffectChannelsAndLoadsTheCatalogue) {
    SoundManager* m = SoundManager::Instance();
    AudioSource* music = m->BGMAudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    ASSERT_EQ(m->audioSFXPollCount(), 3);
    // Four different pointers show that no channel serves twice, neither two effects nor music and
    // an effect.
    std::set<AudioSource*> distinct{music};
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = m->SFXAudioSource(i);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->loop());
        EXPECT_FLOAT_EQ(s->volume(), 1.0f);
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), 4u);
    // An index just past the last channel gives null.
    EXPECT_EQ(m->SFXAudioSource(3), nullptr);

    for (const auto& e : SoundManager::BGM_CATALOGUE) {
        SCOPED_TRACE(std::string(e.key));
        ASSERT_NE(m->GetBGMClip(std::string(e.key)), nullptr);
        EXPECT_GT(m->GetBGMClip(std::string(e.key))->length(), 5.0f);
    }
    for (const auto& e : SoundManager::SFX_CATALOGUE) {
        SCOPED_TRACE(std::string(e.key));
        ASSERT_NE(m->GetSFXClip(std::string(e.key)), nullptr);
        EXPECT_GT(m->GetSFXClip(std::string(e.key))->length(), 0.0f);
    }
    // Music and effects are separate maps; there is no cat sound numbered 0202.
    EXPECT_FALSE(m->HasSFXKey("bg_02.mp3"));
    EXPECT_FALSE(m->HasBGMKey("ef_0101.mp3"));
    EXPECT_FALSE(m->HasSFXKey("ef_0202.mp3"));
}

// Records what it is asked to get ready, to see that no effect is left to load at its first play.
class PreloadRecorder : public Engine::NullAudioBackend {
public:
    // Keeps names in a set, so a clip preloaded twice counts once, and reports success as a
    // working backend would.
    bool Preload(const Engine::AudioClip& clip) override {
        preloaded.insert(clip.name());
        return true;
    }
    std::set<std::string> preloaded;
};

TEST_F(SoundManagerTest, EveryClipIsMadeReadyOnTheBackendWhenTheManagerStarts) {
    auto recorder = std::make_shared<PreloadRecorder>();
    // Must be installed before the first Instance() call, since the clips are made ready while the
    // manager starts.
    Engine::AudioBackend::SetCurrent(recorder);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(recorder->preloaded.size(), 19u);
    EXPECT_EQ(recorder->preloaded.count("bg_02"), 1u);
    EXPECT_EQ(recorder->preloaded.count("ef_0302"), 1u);
    // Takes the recorder out again so that later tests don't run on it.
    Engine::AudioBackend::SetCurrent(nullptr);
}

TEST_F(SoundManagerTest, TheSwitchesComeFromThePreferences) {
    struct Case {
        const char* name;
        int bgm;     // -1: not stored
        int effect;  // -1: not stored
        bool bgmOn, effectOn;
    };
    // A switch with nothing stored is on, while a stored one is on only for the value 1; the last
    // row stores 2 and expects the music off.
    const Case cases[] = {
        {"nothing stored", -1, -1, true, true},
        {"both on", 1, 1, true, true},
        {"music off", 0, 1, false, true},
        {"effects off", 1, 0, true, false},
        {"other values are off", 2, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new manager. The old world and the remembered instance go first, then
        // the preferences are cleared and filled, and only then is the manager made, because it
        // takes the switches from them at that point.
        World::Reset();
        SoundManager::ResetInstanceState();
        Engine::PlayerPrefs::DeleteAll();
        if (c.bgm >= 0) Engine::PlayerPrefs::SetInt("bgm_sound", c.bgm);
        if (c.effect >= 0) Engine::PlayerPrefs::SetInt("effect_sound", c.effect);
        SoundManager* m = SoundManager::Instance();
        EXPECT_EQ(m->enableBGM(), c.bgmOn);
        EXPECT_EQ(m->enableSFX(), c.effectOn);

        m->PlayBGM("bg_02.mp3", false);
        EXPECT_EQ(m->BGMAudioSource()->isPlaying(), c.bgmOn);
        m->PlaySFX("ef_0801.mp3");
        // With every channel free, the effect goes to channel 0.
        EXPECT_EQ(m->SFXAudioSource(0)->isPlaying(), c.effectOn);
        // The manager never writes the switches itself.
        EXPECT_EQ(Engine::PlayerPrefs::HasKey("bgm_sound"), c.bgm >= 0);
    }
}

TEST_F(SoundManagerTest, SwitchingMusicOnStartsTheTitleMusicAndOffStopsIt) {
    Engine::PlayerPrefs::SetInt("bgm_sound", 0);
    SoundManager* m = SoundManager::Instance();
    // The request is refused while the music is off, which is why switching it on below has to
    // name the clip again.
    m->PlayBGM("bg_02.mp3", false);  // the title scene at start
    EXPECT_FALSE(m->BGMAudioSource()->isPlaying());

    m->EnableBGM("bg_02.mp3");
    EXPECT_TRUE(m->enableBGM());
    EXPECT_TRUE(m->BGMAudioSource()->isPlaying());
    EXPECT_EQ(ClipOn(m->BGMAudioSource()), "bg_02");
    // The loop keeps going past the clip's end.
    World::StepFrames(170, kStep);
    EXPECT_TRUE(m->BGMAudioSource()->isPlaying());
    EXPECT_NEAR(m->BGMAudioSource()->time(), 1.0f, 1e-3f);

    m->DisableBGM();
    EXPECT_FALSE(m->enableBGM());
    EXPECT_FALSE(m->BGMAudioSource()->isPlaying());
    m->PlayBGM("bg_01.mp3", false);
    EXPECT_FALSE(m->BGMAudioSource()->isPlaying());
    // The default of 1 sets a missing key apart from the stored 0: the value written at the start
    // must still be there.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("bgm_sound", 1), 0);
}

TEST_F(SoundManagerTest, EffectsCanBeSwitchedOffAndOn) {
    SoundManager* m = SoundManager::Instance();
    // Switches off effects only; the request that follows must leave all three channels idle and
    // not be held back for later.
    m->DisableSFX();
    m->PlaySFX("ef_0801.mp3");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->SFXAudioSource(i)->isPlaying());
    m->EnableSFX();
    m->PlaySFX("ef_0801.mp3");
    EXPECT_TRUE(m->SFXAudioSource(0)->isPlaying());
}

TEST_F(SoundManagerTest, UnknownKeysPlayNothing) {
    SoundManager* m = SoundManager::Instance();
    m->PlaySFX("ef_0202.mp3");
    m->PlaySFX("bg_02.mp3");      // music is not an effect
    m->PlaySFX("Sound/ef_0801");  // a path is not a key
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->SFXAudioSource(i)->isPlaying());
    m->PlayBGM("ef_0101.mp3", false);
    m->PlayBGM("nothing.mp3", true);
    EXPECT_FALSE(m->BGMAudioSource()->isPlaying());
    // The last request asked for a smooth change. An unknown key must not begin a fade, or the
    // current music would die away towards a clip that doesn't exist.
    EXPECT_FALSE(m->changeBGM());
}

TEST_F(SoundManagerTest, EffectsOverlapOnThreeChannelsAndAFourthInTheSameFrameReusesChannelZero) {
    SoundManager* m = SoundManager::Instance();
    m->PlaySFX("ef_0503.mp3");
    m->PlaySFX("ef_0601.mp3");
    m->PlaySFX("ef_0702.mp3");
    EXPECT_EQ(ClipOn(m->SFXAudioSource(0)), "ef_0503");
    EXPECT_EQ(ClipOn(m->SFXAudioSource(1)), "ef_0601");
    EXPECT_EQ(ClipOn(m->SFXAudioSource(2)), "ef_0702");
    // Drops the log of the first three effects, so that only the search made for the fourth is
    // compared below.
    lines.clear();
    m->PlaySFX("ef_0801.mp3");
    // None has progressed yet: channel 0 is cut off and restarted with the new effect.
    EXPECT_EQ(ClipOn(m->SFXAudioSource(0)), "ef_0801");
    EXPECT_TRUE(m->SFXAudioSource(0)->isPlaying());
    EXPECT_FLOAT_EQ(m->SFXAudioSource(0)->time(), 0.0f);
    EXPECT_EQ(ClipOn(m->SFXAudioSource(1)), "ef_0601");
    EXPECT_EQ(ClipOn(m->SFXAudioSource(2)), "ef_0702");
    // The search goes through the channels in index order and logs two lines for each busy one,
    // which makes six when none is free.
    const std::vector<std::string> expected = {
        "GetEmptySFXSource i : 0", "GetEmptySFXSource Used",  "GetEmptySFXSource i : 1",
        "GetEmptySFXSource Used",  "GetEmptySFXSource i : 2", "GetEmptySFXSource Used",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SoundManagerTest, WhenAllChannelsAreBusyTheOneFurthestThroughItsClipIsReused) {
    SoundManager* m = SoundManager::Instance();
    // Lengths 1.7 s, 1.4 s and 0.9 s, all started together.
    m->PlaySFX("ef_0503.mp3");
    m->PlaySFX("ef_1103.mp3");
    m->PlaySFX("ef_0801.mp3");
    // After 0.5 s the shares played are 0.5 / 1.7 = 0.29, 0.5 / 1.4 = 0.36 and 0.5 / 0.9 = 0.56.
    // The choice goes by share and not by seconds, which are equal here.
    World::StepFrames(5, kStep);
    // After 0.5 s the shortest clip has played the largest part.
    EXPECT_EQ(ChannelIndex(m, m->GetEmptySFXSource()), 2);
    // A looping channel is never taken from.
    m->SFXAudioSource(2)->SetLoop(true);
    // With channel 2 left out, channel 1 leads with 0.36 against 0.29. Asking for a channel starts
    // nothing on it, so the question can be put repeatedly without disturbing the state.
    EXPECT_EQ(ChannelIndex(m, m->GetEmptySFXSource()), 1);
    m->SFXAudioSource(2)->SetLoop(false);

    // Channel 2's effect ends at 0.9 s: a free channel is taken first.
    World::StepFrames(5, kStep);
    EXPECT_FALSE(m->SFXAudioSource(2)->isPlaying());
    lines.clear();
    EXPECT_EQ(ChannelIndex(m, m->GetEmptySFXSource()), 2);
    // The last line names the channel without a "Used" after it, so the search ended on a free
    // channel and had no need to compare progress.
    EXPECT_EQ(lines.back(), "GetEmptySFXSource i : 2");

    // Equal progress: the lower index wins.
    World::Reset();
    SoundManager::ResetInstanceState();
    m = SoundManager::Instance();
    m->PlaySFX("ef_0601.mp3");
    m->PlaySFX("ef_0702.mp3");  // both 1.5 s
    m->PlaySFX("ef_0503.mp3");
    // After 0.3 s channels 0 and 1 both stand at 0.3 / 1.5 = 0.2 and channel 2 at 0.3 / 1.7 =
    // 0.18, so the tie is between the first two.
    World::StepFrames(3, kStep);
    EXPECT_EQ(ChannelIndex(m, m->GetEmptySFXSource()), 0);
    m->PlaySFX("ef_0902.mp3");
    EXPECT_EQ(ClipOn(m->SFXAudioSource(0)), "ef_0902");
}

TEST_F(SoundManagerTest, ASmoothChangeFadesTheMusicOutOverTenSecondsThenStartsTheNewClipAtFullVolume) {
    SoundManager* m = SoundManager::Instance();
    AudioSource* music = m->BGMAudioSource();
    m->PlayBGM("bg_01.mp3", false);
    World::StepFrames(10, kStep);
    // A smooth change only notes the new clip; the old one stays on the channel and keeps playing
    // until the fade is over.
    m->PlayBGM("bg_02.mp3", true);
    EXPECT_TRUE(m->changeBGM());
    EXPECT_EQ(ClipOn(music), "bg_01");

    struct Check {
        int frames;  // stepped since the change began
        float volume;
    };
    // The volume falls in a straight line over ten seconds, so it is 1 - frames * 0.1 / 10: 25
    // frames give 0.75 and 99 give 0.01.
    const Check checks[] = {{1, 0.99f}, {25, 0.75f}, {50, 0.5f}, {99, 0.01f}};
    int stepped = 0;
    for (const auto& c : checks) {
        // The frame counts in the table are totals, so only the difference is stepped: 1, 24, 25
        // and then 49.
        World::StepFrames(c.frames - stepped, kStep);
        stepped = c.frames;
        SCOPED_TRACE(stepped);
        EXPECT_NEAR(music->volume(), c.volume, 1e-3f);
        EXPECT_EQ(ClipOn(music), "bg_01");
        EXPECT_TRUE(music->isPlaying());
    }
    // Past ten seconds the old music is replaced, from the new clip's start, at full volume.
    World::StepFrames(3, kStep);
    EXPECT_FALSE(m->changeBGM());
    EXPECT_EQ(ClipOn(music), "bg_02");
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 0.25f);
    // The exact frame of the swap is left open, so the next check measures from the position found
    // here.
    const float position = music->time();
    World::StepFrames(5, kStep);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_NEAR(music->time(), position + 0.5f, 1e-3f);
}

TEST_F(SoundManagerTest, AMusicCallDuringAFadeReplacesTheClipItEndsOn) {
    SoundManager* m = SoundManager::Instance();
    AudioSource* music = m->BGMAudioSource();
    m->PlayBGM("bg_02.mp3", false);
    m->PlayBGM("bg_01.mp3", true);
    // Three seconds in, the volume would be 0.7 and the fade is heading for bg_01.
    World::StepFrames(30, kStep);
    m->PlayBGM("bg_02.mp3", true);  // starts the fade over
    ASSERT_NE(m->changeBGMClip(), nullptr);
    EXPECT_EQ(m->changeBGMClip()->name(), "bg_02");
    // Half volume after 50 further frames proves the restart: a fade still counted from the first
    // request would be 80 frames old and stand at 0.2.
    World::StepFrames(50, kStep);
    EXPECT_NEAR(music->volume(), 0.5f, 1e-3f);
    // 50 and 52 frames take the second fade to 10.2 s, past its end. It lands on bg_02, so bg_01
    // is dropped without having been heard.
    World::StepFrames(52, kStep);
    EXPECT_FALSE(m->changeBGM());
    EXPECT_EQ(ClipOn(music), "bg_02");
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
}

TEST_F(SoundManagerTest, MusicSwitchedOffDuringAFadeDoesNotComeBackAtItsEnd) {
    SoundManager* m = SoundManager::Instance();
    AudioSource* music = m->BGMAudioSource();
    m->PlayBGM("bg_01.mp3", false);
    m->PlayBGM("bg_02.mp3", true);
    // Two seconds in, the fade has brought the volume down to about 0.8, so the full volume
    // expected below has to be restored by the switch-off itself.
    World::StepFrames(20, kStep);
    m->DisableBGM();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(m->changeBGM());
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    // Ten more seconds go well past the moment the fade would have ended, so a change that was
    // merely paused would start bg_02 here.
    World::StepFrames(100, kStep);
    EXPECT_FALSE(m->changeBGM());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    // Switched on again, the music plays at full volume at once.
    m->EnableBGM("bg_02.mp3");
    // Both the play state and the volume are checked without a step in between, so nothing is left
    // for a later frame to put right.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
}

}  // namespace
