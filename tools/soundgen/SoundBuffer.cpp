/*
 * Holds a clip as float samples that sounds are added to, then shapes the finished mix. Add is the
 * one way in, and it decides whether a write outside the clip wraps or is dropped. Levels may
 * exceed 1 while mixing, so Normalize belongs after the last sound.
 */
#include "tools/soundgen/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

// A negative length gives an empty buffer, which the methods here accept.
SoundBuffer::SoundBuffer(int sampleRate, double seconds, bool looping)
    : _sampleRate(sampleRate),
      _looping(looping),
      _samples(static_cast<size_t>(std::lround(std::max(0.0, seconds) * sampleRate)), 0.0f) {}

long SoundBuffer::IndexOf(double seconds) const {
    return std::lround(seconds * _sampleRate);
}

void SoundBuffer::Add(long index, float value) {
    const long n = static_cast<long>(_samples.size());
    if (n == 0) return;
    if (_looping) {
        index %= n;
        // The remainder keeps the sign in C++: with 10 samples, -3 stays -3 and becomes 7 here.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    _samples[static_cast<size_t>(index)] += value;
}

void SoundBuffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    // A silent clip has no peak to scale and would divide by zero.
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : _samples) s *= gain;
}

void SoundBuffer::RemoveDc() {
    if (_samples.empty()) return;
    double sum = 0.0;
    for (float s : _samples) sum += s;
    const float mean = static_cast<float>(sum / static_cast<double>(_samples.size()));
    for (float& s : _samples) s -= mean;
}

void SoundBuffer::FadeEdges(double fadeInSeconds, double fadeOutSeconds) {
    const size_t n = _samples.size();
    const size_t in = std::min(n, static_cast<size_t>(fadeInSeconds * _sampleRate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSeconds * _sampleRate));
    // The edge sample becomes exactly zero: a fade of four gives 0, 0.25, 0.5, 0.75.
    for (size_t i = 0; i < in; ++i) _samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) _samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void SoundBuffer::FinishOneShot(float peak, double fadeInSeconds, double fadeOutSeconds) {
    // Fading comes last so that the ends stay at zero; it can lower the peak if the loudest sample
    // lies within a fade.
    RemoveDc();
    Normalize(peak);
    FadeEdges(fadeInSeconds, fadeOutSeconds);
}

}  // namespace SoundGen
