#pragma once

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// The instruments the clips are played on. Each one mixes a single note or hit into a buffer,
// starting at `start` seconds; nothing is clipped here (the clip is normalised at the end).
class Instruments {
public:
    // The frequency of a MIDI note number (69 = A4 = 440 Hz).
    static double NoteHz(double midiNote);

    // A struck metal bar: inharmonic partials that die away, the higher ones faster.
    static void Bell(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A music-box tine: a bright short bell with a soft click at the strike.
    static void MusicBox(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A plucked string (Karplus-Strong), for the chord strums.
    static void Pluck(SoundBuffer& out, double start, double hz, double seconds, double amp, Noise& noise);
    // A soft flute-like lead with a little vibrato once the note has settled.
    static void Lead(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A round bass note.
    static void Bass(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A warm sustained pad tone with slow attack and release.
    static void Pad(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A brassy chord tone (a filtered sawtooth) for fanfares.
    static void Brass(SoundBuffer& out, double start, double hz, double seconds, double amp);
    // A tone whose pitch glides from hz0 to hz1, with a given number of odd harmonics (1 = sine);
    // `buzz` > 0 adds the even ones for a harsher, square-like colour.
    static void Glide(SoundBuffer& out, double start, double seconds, double hz0, double hz1, double amp,
                      int harmonics, double buzz);

    // A square-ish game-console tone that dies away with time constant `decay`: the coin sound.
    static void Chip(SoundBuffer& out, double start, double hz, double seconds, double amp, double decay);

    // Drums.
    static void Kick(SoundBuffer& out, double start, double amp);
    static void HiHat(SoundBuffer& out, double start, double amp, Noise& noise);
    static void Clap(SoundBuffer& out, double start, double amp, Noise& noise);
    static void Shaker(SoundBuffer& out, double start, double amp, Noise& noise);

    // Band-passed noise with a linear attack and an exponential decay (time constant `decay`).
    static void NoiseBurst(SoundBuffer& out, double start, double seconds, double centreHz, double q,
                           double amp, double attack, double decay, Noise& noise);
    // Noise whose band sweeps from hz0 to hz1: a whoosh.
    static void Whoosh(SoundBuffer& out, double start, double seconds, double hz0, double hz1, double amp,
                       Noise& noise);
};

}  // namespace SoundGen
