/*
 * Builds notes and hits from sines, a string loop or filtered noise and mixes them into the
 * caller's buffer at a start time in seconds. Apart from Whoosh, which runs its own loop, sounds
 * get there through Render, which asks a lambda for the value t seconds in. Several lambdas carry
 * a phase, a string or a filter from one sample to the next, so they rely on being called once per
 * sample in order. The Noise belongs to the caller and moves on with each draw, so reordering
 * noisy sounds changes their samples.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Biquad.h"

namespace SoundGen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Attack / release shape shared by the sustained instruments.
double Envelope(double t, double seconds, double attack, double release) {
    if (t < 0 || t >= seconds) return 0.0;
    double e = 1.0;
    if (t < attack) e = t / attack;
    const double left = seconds - t;
    // In a short note the two ramps may overlap and multiply: with 0.1 s and both ramps 0.08 s, t
    // = 0.05 gives 0.625 * 0.625 = 0.39. A zero attack or release cannot divide by zero, since its
    // comparison is then false.
    if (left < release) e *= left / release;
    return e;
}

}  // namespace

double Instruments::NoteHz(double midiNote) {
    // Twelve semitones double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz; fractional
    // notes work too.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

void Instruments::Bell(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    // Partials of a free bar, relative to the fundamental, with their level and decay speed.
    static constexpr double ratios[] = {1.0, 2.756, 5.404, 8.933};
    static constexpr double levels[] = {1.0, 0.45, 0.22, 0.1};
    static constexpr double speeds[] = {1.0, 2.2, 4.0, 7.0};
    const int sr = out.sampleRate();
    // The fundamental has fallen to e^-5, under 1 %, when the note is cut off, so no release ramp
    // is needed.
    const double tau = seconds / 5.0;
    out.Render(start, seconds, [&](double t) {
        double v = 0.0;
        for (int p = 0; p < 4; ++p) {
            const double f = hz * ratios[p];
            // Partials near or above half the sample rate would fold back as false tones. At 44100
            // Hz the limit is 19845 Hz, so a 2500 Hz bell loses its 22332 Hz partial and keeps the
            // one at 13510 Hz.
            if (f > sr * 0.45) continue;
            v += levels[p] * std::exp(-t * speeds[p] / tau) * std::sin(kTwoPi * f * t);
        }
        const double attack = std::min(1.0, t / 0.002);
        return amp * attack * v;
    });
}

void Instruments::MusicBox(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    const int sr = out.sampleRate();
    const double tau = seconds / 4.5;
    out.Render(start, seconds, [&](double t) {
        double v = std::exp(-t / tau) * std::sin(kTwoPi * hz * t);
        v += 0.3 * std::exp(-t / (tau * 0.4)) * std::sin(kTwoPi * hz * 2.0 * t);
        // This inharmonic partial is the click of the strike: its 30 ms decay is fixed, while the
        // other two scale with the note length.
        if (hz * 4.2 < sr * 0.45) v += 0.25 * std::exp(-t / 0.03) * std::sin(kTwoPi * hz * 4.2 * t);
        const double attack = std::min(1.0, t / 0.001);
        return amp * attack * v;
    });
}

void Instruments::Pluck(SoundBuffer& out, double start, double hz, double seconds, double amp, Noise& noise) {
    const int sr = out.sampleRate();
    // One period of the string in whole samples: 44100 / 440 = 100.2 gives 100. At least two are
    // needed for the averaging below.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(sr / hz)));
    std::vector<float> line(period);
    // A softened excitation gives a mellow, nylon-like string.
    float previous = 0.0f;
    for (auto& s : line) {
        previous = 0.5f * previous + 0.5f * noise.Next();
        s = previous;
    }
    size_t pos = 0;
    out.Render(start, seconds, [&](double t) {
        const size_t next = (pos + 1) % period;
        const float sample = line[pos];
        // Averaging neighbours on each pass wears down high frequencies faster than low ones, and
        // 0.996 drains the rest. The old value must be read into sample before it is overwritten.
        line[pos] = 0.996f * 0.5f * (line[pos] + line[next]);
        pos = next;
        const double release = std::min(1.0, (seconds - t) / 0.03);
        return amp * release * sample;
    });
}

void Instruments::Lead(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    const int sr = out.sampleRate();
    double phase = 0.0;
    out.Render(start, seconds, [&](double t) {
        const double vibrato =
            t > 0.15 ? 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, (t - 0.15) / 0.2) : 0.0;
        // The phase is summed step by step because the frequency moves; computing sin(2 pi f t)
        // with a changing f would make the wave jump. Vibrato starts at 0.15 s and reaches its
        // full 0.6 % at 0.35 s.
        phase += kTwoPi * hz * (1.0 + vibrato) / sr;
        // Mostly fundamental with a touch of odd harmonics: a flute or ocarina colour.
        const double v = std::sin(phase) + 0.18 * std::sin(3 * phase) + 0.06 * std::sin(5 * phase);
        const double e =
            Envelope(t, seconds, 0.025, std::min(0.12, seconds * 0.4)) * (0.85 + 0.15 * std::exp(-t / 0.08));
        return amp * e * v;
    });
}

void Instruments::Bass(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    out.Render(start, seconds, [&](double t) {
        const double v =
            std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * 2 * hz * t) * std::exp(-t / 0.1);
        // The decay alone leaves about 43 % at the end of the note, so the 50 ms release has to
        // close it.
        const double e = Envelope(t, seconds, 0.006, 0.05) * std::exp(-t / (seconds * 1.2));
        return amp * e * v;
    });
}

void Instruments::Pad(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    out.Render(start, seconds, [&](double t) {
        // Two slightly detuned voices beat slowly, which keeps the pad alive.
        const double v = std::sin(kTwoPi * hz * t) + std::sin(kTwoPi * hz * 1.004 * t) +
                         0.3 * std::sin(kTwoPi * hz * 2.0 * t);
        // The caps of 30 % and 40 % keep attack and release from overlapping however short the
        // note is.
        const double e = Envelope(t, seconds, std::min(0.4, seconds * 0.3), std::min(0.5, seconds * 0.4));
        return amp * 0.5 * e * v;
    });
}

void Instruments::Brass(SoundBuffer& out, double start, double hz, double seconds, double amp) {
    const int sr = out.sampleRate();
    // Harmonic k has level 1/k times a damping that eases as open goes from 0 to 1: for the third,
    // the damping factor rises from 0.19 to 0.76 over the first 60 ms.
    out.Render(start, seconds, [&](double t) {
        // The brightness opens up over the attack, as a horn does.
        const double open = std::min(1.0, t / 0.06);
        double v = 0.0;
        for (int k = 1; k <= 12 && k * hz < sr * 0.45; ++k)
            v += std::sin(kTwoPi * k * hz * t) / k * std::exp(-(k - 1) * (1.2 - open) * 0.7);
        const double e = Envelope(t, seconds, 0.03, std::min(0.2, seconds * 0.4));
        return amp * e * v;
    });
}

// The harmonics argument is the highest harmonic number, not a count: 5 with buzz 0 sounds 1, 3
// and 5, and a positive buzz adds 2 and 4. The pitch moves linearly in Hz, and upper harmonics
// drop out while they exceed the limit.
void Instruments::Glide(SoundBuffer& out, double start, double seconds, double hz0, double hz1, double amp,
                        int harmonics, double buzz) {
    const int sr = out.sampleRate();
    double phase = 0.0;
    out.Render(start, seconds, [&](double t) {
        const double hz = hz0 + (hz1 - hz0) * (t / seconds);
        phase += kTwoPi * hz / sr;
        double v = 0.0;
        for (int k = 1; k <= harmonics && k * hz < sr * 0.45; ++k) {
            if (k % 2 == 1)
                v += std::sin(k * phase) / k;
            else
                v += buzz * std::sin(k * phase) / k;
        }
        const double e = Envelope(t, seconds, 0.005, std::min(0.04, seconds * 0.3));
        return amp * e * v;
    });
}

void Instruments::Chip(SoundBuffer& out, double start, double hz, double seconds, double amp, double decay) {
    const int sr = out.sampleRate();
    out.Render(start, seconds, [&](double t) {
        double v = 0.0;
        for (int k = 1; k <= 7 && k * hz < sr * 0.45; k += 2) v += std::sin(kTwoPi * k * hz * t) / k;
        const double e =
            std::min(1.0, t / 0.002) * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.01);
        return amp * e * v;
    });
}

void Instruments::Kick(SoundBuffer& out, double start, double amp) {
    const int sr = out.sampleRate();
    double phase = 0.0;
    out.Render(start, 0.22, [&](double t) {
        // The pitch drops from 155 Hz towards 45 Hz, passing about 85 Hz after 30 ms; this fall
        // gives the thump.
        const double hz = 45.0 + 110.0 * std::exp(-t / 0.03);
        phase += kTwoPi * hz / sr;
        return amp * std::exp(-t / 0.06) * std::sin(phase);
    });
}

void Instruments::HiHat(SoundBuffer& out, double start, double amp, Noise& noise) {
    Biquad hp;
    hp.SetHighPass(out.sampleRate(), 6000, 0.7);
    out.Render(start, 0.05, [&](double t) {
        return static_cast<float>(amp * std::exp(-t / 0.012)) * hp.Process(noise.Next());
    });
}

void Instruments::Clap(SoundBuffer& out, double start, double amp, Noise& noise) {
    // Three quick slaps and a short room tail.
    for (int k = 0; k < 3; ++k)
        NoiseBurst(out, start + k * 0.011, 0.02, 1300, 1.2, amp * 0.7, 0.001, 0.004, noise);
    NoiseBurst(out, start + 0.033, 0.16, 1200, 1.0, amp, 0.001, 0.04, noise);
}

void Instruments::Shaker(SoundBuffer& out, double start, double amp, Noise& noise) {
    NoiseBurst(out, start, 0.08, 7000, 1.5, amp, 0.02, 0.02, noise);
}

void Instruments::NoiseBurst(SoundBuffer& out, double start, double seconds, double centreHz, double q,
                             double amp, double attack, double decay, Noise& noise) {
    Biquad bp;
    bp.SetBandPass(out.sampleRate(), centreHz, q);
    out.Render(start, seconds, [&](double t) {
        // Clamping holds the decay at 1 until the attack is over, so both halves meet at full
        // level. An attack of 0 skips the ramp and its division.
        double e = std::exp(-std::max(0.0, t - attack) / decay);
        if (t < attack) e = t / attack;
        // Closes the last 4 ms, because a slow decay may still be audible when the burst is cut.
        e *= std::min(1.0, (seconds - t) / 0.004);
        return static_cast<float>(amp * e) * bp.Process(noise.Next());
    });
}

void Instruments::Whoosh(SoundBuffer& out, double start, double seconds, double hz0, double hz1, double amp,
                         Noise& noise) {
    Biquad bp;
    const long first = out.IndexOf(start);
    const long n = static_cast<long>(seconds * out.sampleRate());
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / out.sampleRate();
        const double u = t / seconds;
        // The sweep is even in pitch, not in Hz: 500 to 2000 passes 1000 halfway, so both ends
        // must be positive. Retuning every 32 samples saves work, and i = 0 sets the filter before
        // its first use.
        if (i % 32 == 0) bp.SetBandPass(out.sampleRate(), hz0 * std::pow(hz1 / hz0, u), 2.0);
        const double e = std::sin(std::numbers::pi * u);
        // The squared half sine starts and ends at zero, so the whoosh needs no further fade.
        out.Add(first + i, static_cast<float>(amp * e * e) * bp.Process(noise.Next()));
    }
}

}  // namespace SoundGen
