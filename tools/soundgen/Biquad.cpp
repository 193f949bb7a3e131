/*
 * Computes second-order filter coefficients from a frequency and q, then runs samples through them
 * one at a time. The setters take their angular frequency from Omega and store normalised
 * coefficients through Set. They leave the past samples alone, so a filter can be retuned
 * mid-stream, as CatVoice::Call does.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SoundGen {

namespace {
// Keeps the centre below Nyquist so a sweep that overshoots stays stable.
double Omega(double sampleRate, double frequency) {
    // At 22050 Hz this allows 10 to 9922.5 Hz.
    const double f = std::clamp(frequency, 10.0, sampleRate * 0.45);
    return 2.0 * std::numbers::pi * f / sampleRate;
}
}  // namespace

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here lets Process leave it out of its sum.
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

void Biquad::SetLowPass(double sampleRate, double frequency, double q) {
    const double w = Omega(sampleRate, frequency);
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double sampleRate, double frequency, double q) {
    const double w = Omega(sampleRate, frequency);
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double sampleRate, double frequency, double q) {
    const double w = Omega(sampleRate, frequency);
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older slots are filled first; otherwise both would hold the newest sample.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

}  // namespace SoundGen
