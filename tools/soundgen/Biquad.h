#pragma once

namespace SoundGen {

// A second-order filter (the usual audio-cookbook forms), for shaping noise into hiss, crunches,
// claps and breath.
class Biquad {
public:
    void SetLowPass(double sampleRate, double frequency, double q);
    void SetHighPass(double sampleRate, double frequency, double q);
    // Unity gain at the centre frequency.
    void SetBandPass(double sampleRate, double frequency, double q);

    float Process(float x);
    void Clear() { _x1 = _x2 = _y1 = _y2 = 0.0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);

    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

}  // namespace SoundGen
