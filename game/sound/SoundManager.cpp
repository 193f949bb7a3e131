/*
 * Plays music and effects from clips loaded up front. Awake reads the two switches, builds the
 * channels and fills the clip maps; the Play methods look a clip up by key and hand it to a
 * channel. A smooth music change only stores the clip and the start time, and Update carries out
 * the fade and the swap frame by frame. The enable and disable methods change the switches in
 * memory and write no preference, so storing the choice is left to the caller.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/common/BasicConstants.h"

ENGINE_REGISTER_COMPONENT(Pawmark::Sound::SoundManager)

namespace Pawmark::Sound {

using Common::BasicConstants;

void SoundManager::Awake() {
    Manager::Awake();

    // A missing switch counts as on; any stored value but 1 is off.
    _enableSFX = Engine::PlayerPrefs::GetInt(BasicConstants::PREF_KEY_EFFECT_SOUND, 1) == 1;
    _enableBGM = Engine::PlayerPrefs::GetInt(BasicConstants::PREF_KEY_BGM_SOUND, 1) == 1;

    // This lookup runs before the effect channels are added, so it cannot pick one of them as the
    // music channel.
    Engine::AudioSource* music = GetComponent<Engine::AudioSource>();
    if (!music) music = gameObject()->AddComponent<Engine::AudioSource>();
    music->SetLoop(true);
    music->SetVolume(_volumeBGM);
    _BGMAudioSource = music;

    _SFXAudioSource.clear();
    for (int32_t i = 0; i < _audioSFXPollCount; ++i) {
        auto* effect = gameObject()->AddComponent<Engine::AudioSource>();
        effect->SetLoop(false);
        effect->SetVolume(_volumeSFX);
        _SFXAudioSource.emplace_back(effect);
    }
    LoadClips();
}

void SoundManager::LoadClips() {
    Engine::AudioClip::RegisterResourceLoader();
    // Everything up front, so that playing an effect never waits for a file. A clip that fails to
    // load stays recorded as empty (its key is known, nothing plays). A real backend decodes each
    // one here too.
    auto load = [](std::string_view path) {
        auto clip = Engine::Resources::Load<Engine::AudioClip>(path);
        if (clip) clip->LoadAudioData();
        return clip;
    };
    for (const auto& entry : BGM_CATALOGUE) _bgmClipDic[std::string(entry.key)] = load(entry.resourcePath);
    for (const auto& entry : SFX_CATALOGUE) _sfxClipDic[std::string(entry.key)] = load(entry.resourcePath);
}

void SoundManager::Update() {
    if (!_changeBGM) return;
    Engine::AudioSource* music = _BGMAudioSource.Get();
    // t runs from 0 to 1 over the fade. With a speed of 0.1 the volume is half of _volumeBGM after
    // 5 seconds, and the swap comes in the first frame past 10 seconds.
    const float t = (Engine::Time::time() - _startTime) * _changingBGMSpeed;
    if (t > 1.0f) {
        // The flag is cleared first, so the fade ends even when the music source is gone.
        _changeBGM = false;
        if (!music) return;
        // The fade has left the volume near zero, so it is restored before the new clip plays.
        music->SetVolume(_volumeBGM);
        music->SetClip(_changeBGMClip);
        music->Play();
        return;
    }
    if (music) music->SetVolume(_volumeBGM * (1.0f - std::clamp(t, 0.0f, 1.0f)));
}

void SoundManager::PlayBGM(const std::string& key, bool smooth) {
    if (!_enableBGM) return;
    auto it = _bgmClipDic.find(key);
    if (it == _bgmClipDic.end()) return;
    _changeBGMClip = it->second;
    if (!smooth) {
        if (Engine::AudioSource* music = _BGMAudioSource.Get()) {
            music->SetClip(_changeBGMClip);
            music->Play();
        }
        return;
    }
    // The old music keeps playing while the new clip waits in _changeBGMClip.
    _startTime = Engine::Time::time();
    _changeBGM = true;
}

void SoundManager::StopBGM() {
    if (Engine::AudioSource* music = _BGMAudioSource.Get()) music->Stop();
}

void SoundManager::EnableBGM(const std::string& key) {
    // Set before the call, because PlayBGM returns at once while music is off. The switch stays on
    // even if the key is unknown.
    _enableBGM = true;
    PlayBGM(key, false);
}

void SoundManager::DisableBGM() {
    _enableBGM = false;
    // A fade that is still running would otherwise start its clip at its end, with music off.
    if (_changeBGM) {
        _changeBGM = false;
        if (Engine::AudioSource* music = _BGMAudioSource.Get()) music->SetVolume(_volumeBGM);
    }
    StopBGM();
}

void SoundManager::PlaySFX(const std::string& key) {
    if (!_enableSFX) return;
    auto it = _sfxClipDic.find(key);
    if (it == _sfxClipDic.end()) return;
    Engine::AudioSource* channel = GetEmptySFXSource();
    // Without a usable channel the effect is dropped.
    if (!channel) return;
    channel->SetClip(it->second);
    channel->Play();
}

void SoundManager::EnableSFX() {
    _enableSFX = true;
}

void SoundManager::DisableSFX() {
    // Blocks later PlaySFX calls only; effects already sounding are not stopped.
    _enableSFX = false;
}

Engine::AudioSource* SoundManager::GetEmptySFXSource() {
    Engine::AudioSource* candidate = nullptr;
    float best = 0.0f;
    for (size_t i = 0; i < _SFXAudioSource.size(); ++i) {
        Engine::Debug::Log("GetEmptySFXSource i : " + std::to_string(i));
        Engine::AudioSource* channel = _SFXAudioSource[i].Get();
        if (!channel) continue;
        if (!channel->isPlaying()) return channel;
        Engine::Debug::Log("GetEmptySFXSource Used");
        const auto& clip = channel->clip();
        const float length = clip ? clip->length() : 0.0f;
        // An empty or zero-length clip counts as progress 0, which also avoids a division by zero.
        const float progress = length > 0.0f ? channel->time() / length : 0.0f;
        // For example, 1 second into a 2-second clip gives 0.5 and 3 seconds into a 4-second clip
        // gives 0.75, so the second channel is chosen and PlaySFX replaces its clip.
        if (!channel->loop() && progress > best) {
            best = progress;
            candidate = channel;
        }
    }
    return candidate ? candidate : SFXAudioSource(0);
}

Engine::AudioSource* SoundManager::SFXAudioSource(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _SFXAudioSource.size()) return nullptr;
    return _SFXAudioSource[static_cast<size_t>(index)].Get();
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetBGMClip(const std::string& key) const {
    auto it = _bgmClipDic.find(key);
    return it == _bgmClipDic.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetSFXClip(const std::string& key) const {
    auto it = _sfxClipDic.find(key);
    return it == _sfxClipDic.end() ? nullptr : it->second;
}

}  // namespace Pawmark::Sound
