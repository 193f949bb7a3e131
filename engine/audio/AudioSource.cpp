/*
 * Turns the component's settings into calls on one backend voice, which is not made until Play
 * first needs it. The setters store their value and pass it on if a voice exists; a voice made
 * later gets the stored volume and loop flag from Voice(). Autoplay in OnEnable needs a clip
 * already set, by SetClip or by Awake. OnDisable stops the voice but keeps it for the next Play,
 * and OnDestroy gives it up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/Resources.h"

ENGINE_REGISTER_COMPONENT(Engine::AudioSource)

namespace Engine {

void AudioSource::RegisterMembers(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clipPath);
    t.Field("loop", &AudioSource::_loop);
    t.Field("volume", &AudioSource::_volume);
    t.Field("mute", &AudioSource::_mute);
    t.Field("playOnAwake", &AudioSource::_playOnAwake);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

AudioVoice& AudioSource::Voice() {
    std::shared_ptr<AudioBackend> backend = AudioBackend::Current();
    // The weak pointer does not keep a replaced backend alive, and once that backend is gone it
    // locks to null, so it cannot match a new one.
    if (!_voice || _voiceBackend.lock() != backend) {
        _voice.reset();  // the old voice falls silent before the new one exists
        _voice = backend->CreateVoice();
        _voiceBackend = backend;
        ApplyVolume();
        _voice->SetLoop(_loop);
    }
    return *_voice;
}

void AudioSource::ApplyVolume() {
    // Muting sends 0 but leaves _volume alone, so unmuting a source set to 0.4 sends 0.4 again.
    if (_voice) _voice->SetVolume(_mute ? 0.0f : _volume);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip already held lets playback run on.
    if (clip == _clip) return;
    if (_voice) _voice->Stop();
    _clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) _voice->SetLoop(loop);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::Log("AudioSource: cannot play on the disabled source of " + name());
        return;
    }
    Voice().Play(_clip, _loop);
}

void AudioSource::Stop() {
    if (_voice) _voice->Stop();
}

void AudioSource::Pause() {
    if (_voice) _voice->Pause();
}

void AudioSource::UnPause() {
    if (_voice) _voice->Resume();
}

bool AudioSource::isPlaying() const {
    return _voice && _voice->isPlaying();
}

float AudioSource::time() const {
    return _voice ? _voice->time() : 0.0f;
}

void AudioSource::Awake() {
    AudioClip::RegisterResourceLoader();
    _volume = std::clamp(_volume, 0.0f, 1.0f);  // a template may have set it out of range
    // A clip set before waking wins over the template's path.
    if (!_clip && !_clipPath.empty()) _clip = Resources::Load<AudioClip>(_clipPath);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    _voice.reset();
}

}  // namespace Engine
