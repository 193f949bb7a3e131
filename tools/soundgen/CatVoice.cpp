/*
 * Synthesises cat sounds sample by sample and adds them to a caller's buffer. Call sums harmonics
 * of a gliding pitch, weights them by three moving formants, then mixes in filtered breath noise
 * under an envelope. Purr and Hiss instead shape filtered noise inside a function handed to
 * Render. Those functions carry filter state, so they rely on being run once per sample in time
 * order. Noise draws advance the caller's generator, so successive sounds on one generator depend
 * on their order.
 */
#include "tools/soundgen/CatVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Biquad.h"

namespace SoundGen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Formant {
    double hz;
    double bandwidth;
    double level;
};

// Resonance gain of the vocal tract at a frequency: a sum of three bell-shaped formants.
double TractGain(const Formant (&formants)[3], double hz) {
    // A small floor keeps harmonics that fall between formants from vanishing.
    double g = 0.015;
    for (const auto& f : formants) {
        // One bandwidth away from the centre, a formant contributes half its level.
        const double d = (hz - f.hz) / f.bandwidth;
        g += f.level / (1.0 + d * d);
    }
    return g;
}

}  // namespace

// Searches the points in order, so their fractions must ascend. For Meow's pitch, a fraction of
// 0.075 lies a quarter of the way from 520 to 700 Hz; smoothing turns 0.25 into 0.156, giving
// about 548 Hz. An empty contour yields 0, which as a pitch leaves the voiced part silent.
double CatVoice::At(const Contour& contour, double fraction) {
    if (contour.empty()) return 0.0;
    if (fraction <= contour.front().first) return contour.front().second;
    for (size_t i = 1; i < contour.size(); ++i) {
        const auto& [x1, y1] = contour[i];
        if (fraction <= x1) {
            const auto& [x0, y0] = contour[i - 1];
            const double u = x1 > x0 ? (fraction - x0) / (x1 - x0) : 1.0;
            // Smooth-step between points so glides have no corners.
            const double s = u * u * (3.0 - 2.0 * u);
            return y0 + (y1 - y0) * s;
        }
    }
    return contour.back().second;
}

void CatVoice::Call(SoundBuffer& out, double start, const CatCall& call, double amp, Noise& noise) {
    const int sr = out.sampleRate();
    const long first = out.IndexOf(start);
    // Truncation keeps the contour fraction below 1; a length of zero adds nothing.
    const long n = static_cast<long>(call.seconds * sr);
    Biquad breathFilter;
    double phase = 0.0;
    double jitter = 0.0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sr;
        const double u = t / call.seconds;
        const double opening = std::clamp(At(call.opening, u), 0.0, 1.0);
        const double front = std::clamp(At(call.front, u), 0.0, 1.0);
        // Slow random wander of the pitch: a real voice is never perfectly steady.
        jitter = 0.999 * jitter + 0.001 * noise.Next();
        const double vibrato = call.vibratoDepth * std::sin(kTwoPi * call.vibratoHz * t);
        const double f0 = At(call.pitch, u) * (1.0 + vibrato + 0.4 * jitter);
        // Phase is accumulated rather than computed as f0 * t, which would make the wave jump
        // whenever the pitch changes.
        phase += kTwoPi * f0 / sr;
        // Removing 1000 whole turns shifts each harmonic by whole turns too, so the wave stays
        // continuous while the sine arguments stay small.
        if (phase > kTwoPi * 1000.0) phase -= kTwoPi * 1000.0;

        const double k = call.formantScale;
        // Opening the mouth mainly raises the first formant, from 400 to 1275 Hz at scale 1.25;
        // moving the tongue forward raises the other two.
        const Formant formants[3] = {
            {k * (320.0 + 700.0 * opening), 90.0 + 60.0 * opening, 1.0},
            {k * (950.0 + 1250.0 * front), 140.0, 0.7},
            {k * (2700.0 + 300.0 * front), 260.0, 0.35},
        };
        double voiced = 0.0;
        // Stopping at 0.45 of the sample rate prevents aliasing: a 520 Hz pitch at 22050 Hz gets
        // 19 harmonics. The cap of 40 bounds the work for low pitches.
        for (int h = 1; h * f0 < sr * 0.45 && h <= 40; ++h)
            voiced += std::pow(h, -call.tilt) * TractGain(formants, h * f0) * std::sin(h * phase);
        // A closed mouth hums through the nose: quieter and duller.
        voiced *= 0.25 + 0.75 * opening;

        // Sample 0 passes this test, so the filter is tuned before its first use; after that it
        // follows the second formant every 64 samples.
        if (i % 64 == 0) breathFilter.SetBandPass(sr, formants[1].hz, 1.5);
        const double breath = call.breath * breathFilter.Process(noise.Next()) * (0.3 + opening);

        double e = 1.0;
        // A zero attack or release never enters its branch, so neither division can be by zero.
        // Where the two ramps overlap, they multiply.
        if (t < call.attack) e = t / call.attack;
        const double left = call.seconds - t;
        if (left < call.release) e *= left / call.release;
        if (call.rollHz > 0) {
            // The gain swings between 1 - rollDepth and 1; squaring r makes the quiet part of each
            // cycle longer than the loud part.
            const double r = 0.5 + 0.5 * std::sin(kTwoPi * call.rollHz * t);
            e *= 1.0 - call.rollDepth * (1.0 - r * r);
        }
        out.Add(first + i, static_cast<float>(amp * e * (voiced + breath)));
    }
}

void CatVoice::Purr(SoundBuffer& out, double start, double seconds, double pulseHz, double breathSeconds,
                    double amp, Noise& noise) {
    const int sr = out.sampleRate();
    Biquad body;
    body.SetLowPass(sr, 420, 0.9);
    Biquad chest;
    chest.SetBandPass(sr, 150, 1.2);
    out.Render(start, seconds, [&](double t) {
        // Each laryngeal twitch is a short burst that swells and dies within its cycle (no hard
        // edge, so no click); the exhale is louder than the inhale.
        const double cycle = std::fmod(t * pulseHz, 1.0);
        const double swell = std::sin(std::numbers::pi * cycle);
        // The squared sine is zero at both ends of the cycle, and the decay pulls the peak forward
        // to a little over a third of the way through.
        const double pulse = swell * swell * std::exp(-cycle * 3.0) * 2.0;
        const double breathPhase = std::fmod(t / breathSeconds, 1.0);
        const double breath = breathPhase < 0.55 ? 1.0 : 0.6;
        // Each band takes its own noise draw, so the two don't move in step.
        const double rumble = body.Process(noise.Next()) * 2.5 + chest.Process(noise.Next()) * 1.5;
        double e = std::min(1.0, t / 0.08) * std::min(1.0, (seconds - t) / 0.15);
        // A soft dip between breaths.
        e *= 0.75 + 0.25 * std::sin(std::numbers::pi * breathPhase);
        return amp * e * breath * pulse * rumble;
    });
}

void CatVoice::Hiss(SoundBuffer& out, double start, double seconds, double amp, Noise& noise) {
    const int sr = out.sampleRate();
    Biquad high;
    high.SetHighPass(sr, 2600, 0.8);
    Biquad hiss;
    hiss.SetBandPass(sr, 5200, 1.4);
    out.Render(start, seconds, [&](double t) {
        const float x = noise.Next();
        // Both filters get the same sample, so the band around 5200 Hz reinforces the high-passed
        // noise.
        const double v = high.Process(x) * 0.6 + hiss.Process(x) * 1.2;
        // Sudden onset, a held spit of air, then it tails off.
        double e = std::min(1.0, t / 0.015);
        // For a 0.88 s hiss the level holds until 0.308 s, then decays with a time constant of
        // 0.22 s. About 7% would remain at the end, so the next line ramps the last 30 ms to zero.
        if (t > seconds * 0.35) e *= std::exp(-(t - seconds * 0.35) / (seconds * 0.25));
        e *= std::min(1.0, (seconds - t) / 0.03);
        return amp * e * v;
    });
}

}  // namespace SoundGen
