#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Manager.h"

namespace Pawmark::Sound {

// Plays the game's music on one looping channel and its effects on a pool of three channels, so
// that up to three effects overlap. Every clip is loaded once when the manager starts and is then
// addressed by its name key ("bg_02.mp3", "ef_0101.mp3", ...), which is a name, not a path. The
// player's music and effect switches come from the "bgm_sound" and "effect_sound" preferences.
class SoundManager : public Common::Manager<SoundManager> {
public:
    struct CatalogueEntry {
        std::string_view resourcePath;
        std::string_view key;
    };
    // The clips, in the order they are loaded.
    static constexpr std::array<CatalogueEntry, 2> BGM_CATALOGUE = {{
        {"Sound/bg_01", "bg_01.mp3"},
        {"Sound/bg_02", "bg_02.mp3"},
    }};
    static constexpr std::array<CatalogueEntry, 17> SFX_CATALOGUE = {{
        {"Sound/ef_0503", "ef_0503.mp3"},
        {"Sound/ef_0601", "ef_0601.mp3"},
        {"Sound/ef_0702", "ef_0702.mp3"},
        {"Sound/ef_0801", "ef_0801.mp3"},
        {"Sound/ef_0902", "ef_0902.mp3"},
        {"Sound/ef_0903", "ef_0903.mp3"},
        {"Sound/ef_1103", "ef_1103.mp3"},
        {"Sound/Cat/ef_0101", "ef_0101.mp3"},
        {"Sound/Cat/ef_0102", "ef_0102.mp3"},
        {"Sound/Cat/ef_0103", "ef_0103.mp3"},
        {"Sound/Cat/ef_0104", "ef_0104.mp3"},
        {"Sound/Cat/ef_0201", "ef_0201.mp3"},
        {"Sound/Cat/ef_0203", "ef_0203.mp3"},
        {"Sound/Cat/ef_0204", "ef_0204.mp3"},
        {"Sound/Cat/ef_0205", "ef_0205.mp3"},
        {"Sound/Cat/ef_0301", "ef_0301.mp3"},
        {"Sound/Cat/ef_0302", "ef_0302.mp3"},
    }};

    // The manager (Common::Manager): created on first use as an object "SoundManager" and kept across scenes.
    static constexpr const char* kObjectName = "SoundManager";

    // Plays the music of `key`; with `smooth` the current music first fades out over
    // 1 / _changingBGMSpeed seconds. Nothing happens while music is switched off or for an unknown key.
    void PlayBGM(const std::string& key, bool smooth);
    void StopBGM();
    // Switches music on and plays `key` at once.
    void EnableBGM(const std::string& key);
    // Switches music off and stops it, ending a fade that is still running.
    void DisableBGM();
    // Plays the effect of `key` from its start on the channel GetEmptySFXSource picks. Nothing
    // happens while effects are switched off or for an unknown key.
    void PlaySFX(const std::string& key);
    void EnableSFX();
    void DisableSFX();
    // The first effect channel that is not playing; when all are busy, the non-looping one that has
    // played the largest part of its clip (the lower index on a tie, channel 0 when none has
    // progressed).
    Engine::AudioSource* GetEmptySFXSource();

    // What the settings screen and tests read.
    bool enableBGM() const { return _enableBGM; }
    bool enableSFX() const { return _enableSFX; }
    bool changeBGM() const { return _changeBGM; }
    float volumeBGM() const { return _volumeBGM; }
    float volumeSFX() const { return _volumeSFX; }
    float changingBGMSpeed() const { return _changingBGMSpeed; }
    int32_t audioSFXPollCount() const { return _audioSFXPollCount; }
    Engine::AudioSource* BGMAudioSource() const { return _BGMAudioSource.Get(); }
    // Effect channel i (0 … 2); null outside the pool.
    Engine::AudioSource* SFXAudioSource(int32_t index) const;
    // The clip recorded under a key (null for an unknown key or a clip that failed to load).
    std::shared_ptr<Engine::AudioClip> GetBGMClip(const std::string& key) const;
    std::shared_ptr<Engine::AudioClip> GetSFXClip(const std::string& key) const;
    bool HasBGMKey(const std::string& key) const { return _bgmClipDic.count(key) != 0; }
    bool HasSFXKey(const std::string& key) const { return _sfxClipDic.count(key) != 0; }
    const std::shared_ptr<Engine::AudioClip>& changeBGMClip() const { return _changeBGMClip; }

protected:
    void Awake() override;
    void Update() override;

private:
    void LoadClips();

    float _volumeBGM = 1.0f;
    float _volumeSFX = 1.0f;
    float _changingBGMSpeed = 0.1f;
    int32_t _audioSFXPollCount = 3;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> _bgmClipDic;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> _sfxClipDic;
    Engine::Ref<Engine::AudioSource> _BGMAudioSource;
    std::vector<Engine::Ref<Engine::AudioSource>> _SFXAudioSource;
    float _startTime = 0.0f;
    bool _changeBGM = false;
    std::shared_ptr<Engine::AudioClip> _changeBGMClip;
    bool _enableBGM = true;
    bool _enableSFX = true;
};

}  // namespace Pawmark::Sound
