#pragma once

#include <utility>
#include <vector>

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// A point of a contour: (fraction of the call's length 0 … 1, value).
using Contour = std::vector<std::pair<double, double>>;

// The shape of one cat call. A meow is a voiced tone whose pitch follows `pitch` while the mouth
// opens and closes (`opening`: 0 closed "m", 1 wide "a") and the tongue moves from front to back
// (`front`: 1 "ee", 0 "oo"); the two move the formants, which colour the harmonics.
struct CatCall {
    double seconds = 0.7;
    Contour pitch;
    Contour opening;
    Contour front;
    double tilt = 1.2;     // spectral fall-off of the harmonics: lower is brighter, harsher
    double breath = 0.08;  // breath noise mixed into the voice
    double vibratoHz = 6.0;
    double vibratoDepth = 0.01;  // fraction of the pitch
    double rollHz = 0.0;         // amplitude roll for trills and growls (0: none)
    double rollDepth = 0.0;
    double attack = 0.03;
    double release = 0.12;
    double formantScale = 1.25;  // a cat's short vocal tract puts the formants above a person's
};

// Renders cat calls: meows and mews from a CatCall, and the purr and the hiss, which are not voiced.
class CatVoice {
public:
    static void Call(SoundBuffer& out, double start, const CatCall& call, double amp, Noise& noise);
    // A purr: low rumbling pulses at `pulseHz`, breathing in and out every `breathSeconds`.
    static void Purr(SoundBuffer& out, double start, double seconds, double pulseHz, double breathSeconds,
                     double amp, Noise& noise);
    // A hiss: a sharp burst of high breath noise.
    static void Hiss(SoundBuffer& out, double start, double seconds, double amp, Noise& noise);

    // The contour's value at a fraction (linear between points, held beyond the ends).
    static double At(const Contour& contour, double fraction);
};

}  // namespace SoundGen
