#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Time.h"

namespace Engine {

namespace {

// Positions are kept in whole microseconds of unscaled frame time, so stepped tests add up exactly.
class NullAudioVoice : public AudioVoice {
public:
    void Play(const std::shared_ptr<AudioClip>& clip, bool loop) override {
        _clip = clip;
        _loop = loop;
        _playing = clip != nullptr && LengthMicros() > 0;
        _paused = false;
        _playedMicros = 0;
        _resumedAt = Time::unscaledTimeMicros();
    }
    void Stop() override {
        _playing = false;
        _paused = false;
        _playedMicros = 0;
    }
    void Pause() override {
        Settle();
        if (!_playing || _paused) return;
        _playedMicros = Elapsed();
        _paused = true;
    }
    void Resume() override {
        Settle();
        if (!_playing || !_paused) return;
        _paused = false;
        _resumedAt = Time::unscaledTimeMicros();
    }
    void SetVolume(float) override {}
    void SetLoop(bool loop) override {
        Settle();
        if (_playing && _loop && !loop) {
            // Leaving a loop: carry on from the position within the current round.
            _playedMicros = Elapsed() % LengthMicros();
            _resumedAt = Time::unscaledTimeMicros();
        }
        _loop = loop;
    }

    bool isPlaying() const override { return Sounding() && !_paused; }
    bool isPaused() const override { return Sounding() && _paused; }
    float time() const override {
        if (!Sounding()) return 0.0f;
        const int64_t elapsed = Elapsed();
        const int64_t position = _loop ? elapsed % LengthMicros() : elapsed;
        return static_cast<float>(static_cast<double>(position) / 1e6);
    }

private:
    int64_t LengthMicros() const {
        return _clip ? static_cast<int64_t>(static_cast<double>(_clip->length()) * 1e6) : 0;
    }
    int64_t Elapsed() const {
        if (_paused) return _playedMicros;
        return _playedMicros + std::max<int64_t>(0, Time::unscaledTimeMicros() - _resumedAt);
    }
    // Started and not past the end of a one-shot clip.
    bool Sounding() const { return _playing && (_loop || Elapsed() < LengthMicros()); }
    // Records a finished one-shot as stopped, so a later loop change cannot bring it back.
    void Settle() {
        if (_playing && !Sounding()) Stop();
    }

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    int64_t _playedMicros = 0;  // played before the last resume (or in total while paused)
    int64_t _resumedAt = 0;
};

}  // namespace

std::unique_ptr<AudioVoice> NullAudioBackend::CreateVoice() {
    return std::make_unique<NullAudioVoice>();
}

}  // namespace Engine
