#pragma once

#include <cstddef>
#include <vector>

namespace SoundGen {

// A mono clip being synthesised: float samples in -1 … 1 at a fixed rate. A looping buffer wraps
// every write past its end back to its start, so a note that rings over the loop point continues
// seamlessly at the beginning.
class SoundBuffer {
public:
    SoundBuffer(int sampleRate, double seconds, bool looping = false);

    int sampleRate() const { return _sampleRate; }
    size_t size() const { return _samples.size(); }
    double seconds() const { return static_cast<double>(_samples.size()) / _sampleRate; }
    bool looping() const { return _looping; }

    // The sample index of a time in seconds (rounded to the nearest sample).
    long IndexOf(double seconds) const;
    // Mixes `value` into sample `index`; outside the buffer it is dropped, or wrapped when looping.
    void Add(long index, float value);
    float At(size_t index) const { return _samples[index]; }
    // Mixes a sound of `seconds` that starts at `start`: `sampleAt(t)` gives its value t seconds in,
    // called once per sample in order, so it may carry state from one sample to the next.
    template <class SampleAt>
    void Render(double start, double seconds, SampleAt sampleAt) {
        const long first = IndexOf(start);
        const long n = static_cast<long>(seconds * _sampleRate);
        for (long i = 0; i < n; ++i) {
            Add(first + i, static_cast<float>(sampleAt(static_cast<double>(i) / _sampleRate)));
        }
    }
    const std::vector<float>& samples() const { return _samples; }

    // Scales the whole clip so that its loudest sample reaches `peak`.
    void Normalize(float peak);
    // Removes any constant offset, so the clip starts and ends on silence.
    void RemoveDc();
    // A short linear fade at both ends of a one-shot clip against clicks.
    void FadeEdges(double fadeInSeconds, double fadeOutSeconds);
    // The last steps of every one-shot clip: no offset, loudest sample at `peak`, faded ends.
    void FinishOneShot(float peak, double fadeInSeconds, double fadeOutSeconds);

private:
    int _sampleRate;
    bool _looping;
    std::vector<float> _samples;
};

}  // namespace SoundGen
