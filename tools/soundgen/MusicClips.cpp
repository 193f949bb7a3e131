/*
 * Renders two 16-second music loops from note and chord tables written in beats. Each clip makes a
 * looping buffer and its own fixed-seed Noise, plays the melody, then walks the bars adding
 * accompaniment through Instruments. Tails that pass the end wrap to the start, where they mix
 * with the opening notes. Removing the offset and setting the peak come last, once everything is
 * mixed. The edges are not faded, since that would leave a dip at the loop point.
 */
#include "tools/soundgen/MusicClips.h"

#include <vector>

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Noise.h"

namespace SoundGen {

namespace {

// Start and length are in beats from the start of the clip and are turned into seconds when
// played; midi goes to NoteHz.
struct Note {
    double beat;
    double beats;
    int midi;
};

// MIDI note numbers.
enum : int {
    F2 = 41,
    G2 = 43,
    A2 = 45,
    Bb2 = 46,
    C3 = 48,
    D3 = 50,
    E3 = 52,
    F3 = 53,
    G3 = 55,
    A3 = 57,
    Bb3 = 58,
    C4 = 60,
    D4 = 62,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    Bb4 = 70,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    Bb5 = 82,
    B5 = 83,
    C6 = 84,
    D6 = 86,
    E6 = 88,
    F6 = 89,
    G6 = 91,
};

}  // namespace

SoundBuffer MusicClips::Bg01(int sampleRate) {
    constexpr double beat = 60.0 / 90.0;
    constexpr int bars = 8, perBar = 3;
    // 8 bars * 3 beats * 2/3 s = 16 s. The length must stay whole bars, or the wrapped tails and
    // the next pass would fall off the beat.
    SoundBuffer out(sampleRate, bars * perBar * beat, true);
    Noise noise(0xB601);

    const std::vector<Note> melody = {
        {0, 1, A5},  {1, 1, C6},  {2, 1, F6},  {3, 1.5, E6}, {4.5, 0.5, D6}, {5, 1, A5},
        {6, 1, D6},  {7, 1, F6},  {8, 1, D6},  {9, 2, C6},   {11, 1, G5},    {12, 1, A5},
        {13, 1, C6}, {14, 1, F6}, {15, 1, E6}, {16, 1, C6},  {17, 1, A5},    {18, 1, Bb5},
        {19, 1, D6}, {20, 1, G6}, {21, 1, E6}, {22, 1, C6},  {23, 1, G5},
    };
    for (const auto& n : melody)
        Instruments::MusicBox(out, n.beat * beat, Instruments::NoteHz(n.midi), 1.8, 0.32);

    // One chord a bar: a bass note on the downbeat, the chord tones on beats two and three.
    struct Chord {
        int root;
        int third;
        int fifth;
    };
    // The tones are named by position: in the last bar the fifth is Bb3, the seventh of C, which
    // leads back to the F chord of bar one.
    const Chord chords[bars] = {
        {F2, A3, C4}, {D3, F3, A3}, {Bb2, D4, F4}, {C3, E3, G3},
        {F2, A3, C4}, {A2, C4, E4}, {G2, Bb3, D4}, {C3, E3, Bb3},
    };
    for (int bar = 0; bar < bars; ++bar) {
        const double t = bar * perBar * beat;
        const Chord& c = chords[bar];
        Instruments::Bass(out, t, Instruments::NoteHz(c.root), beat * 2.6, 0.38);
        for (int b = 1; b < 3; ++b) {
            // Twelve semitones up lifts the chord tones an octave clear of the pads, which play
            // the same notes as written.
            Instruments::MusicBox(out, t + b * beat, Instruments::NoteHz(c.third + 12), 0.9, 0.1);
            Instruments::MusicBox(out, t + b * beat, Instruments::NoteHz(c.fifth + 12), 0.9, 0.1);
        }
        // The pads last 5 % longer than the bar, 2.1 s against 2 s, so neighbouring chords overlap
        // instead of leaving a gap.
        Instruments::Pad(out, t, Instruments::NoteHz(c.third), perBar * beat * 1.05, 0.05);
        Instruments::Pad(out, t, Instruments::NoteHz(c.fifth), perBar * beat * 1.05, 0.04);
        for (int b = 0; b < perBar; ++b) Instruments::Shaker(out, t + b * beat, b == 0 ? 0.05 : 0.03, noise);
    }
    // The offset goes first, because subtracting it afterwards would move the peak away from 0.7.
    out.RemoveDc();
    out.Normalize(0.7f);
    return out;
}

SoundBuffer MusicClips::Bg02(int sampleRate) {
    constexpr double beat = 0.5;
    constexpr int bars = 8, perBar = 4;
    SoundBuffer out(sampleRate, bars * perBar * beat, true);
    Noise noise(0xB602);

    const std::vector<Note> melody = {
        {0, 1, E5},  {1, 1, G5},  {2, 1.5, C6}, {3.5, 0.5, B5}, {4, 1, A5},  {5, 1, E5},    {6, 1, C5},
        {7, 1, E5},  {8, 1, F5},  {9, 1, A5},   {10, 1, C6},    {11, 1, A5}, {12, 1.5, G5}, {13.5, 0.5, F5},
        {14, 1, E5}, {15, 1, D5}, {16, 1, E5},  {17, 1, G5},    {18, 1, C6}, {19, 1, E6},   {20, 1, D6},
        {21, 1, C6}, {22, 2, A5}, {24, 1, F5},  {25, 1, A5},    {26, 1, D6}, {27, 1, C6},   {28, 1, B5},
        {29, 1, G5}, {30, 1, D5}, {31, 1, G5},
    };
    // Sounding 92 % of the written length separates the notes: a one-beat note lasts 0.46 s of its
    // 0.5 s, so repeated pitches stay distinct.
    for (const auto& n : melody)
        Instruments::Lead(out, n.beat * beat, Instruments::NoteHz(n.midi), n.beats * beat * 0.92, 0.28);

    // The root is for the bass; a, b and c are the strummed strings in the order they are struck.
    struct Chord {
        int root;
        int a;
        int b;
        int c;
    };
    // B4 - 12 is the B below middle C, which the note list does not name.
    const Chord chords[bars] = {
        {C3, C4, E4, G4}, {A2, A3, C4, E4}, {F2, F3, A3, C4}, {G2, G3, B4 - 12, D4},
        {C3, C4, E4, G4}, {A2, A3, C4, E4}, {D3, D4, F4, A4}, {G2, G3, B4 - 12, D4},
    };
    for (int bar = 0; bar < bars; ++bar) {
        const double t = bar * perBar * beat;
        const Chord& c = chords[bar];
        // Bass: root, fifth, root, and a walk-up eighth into the next bar.
        Instruments::Bass(out, t, Instruments::NoteHz(c.root), beat * 0.9, 0.42);
        // Seven semitones above the root is the fifth and nine is the sixth, so a C bar runs C, G,
        // C, G, A.
        Instruments::Bass(out, t + beat, Instruments::NoteHz(c.root + 7), beat * 0.9, 0.34);
        Instruments::Bass(out, t + 2 * beat, Instruments::NoteHz(c.root), beat * 0.9, 0.4);
        Instruments::Bass(out, t + 3 * beat, Instruments::NoteHz(c.root + 7), beat * 0.45, 0.3);
        Instruments::Bass(out, t + 3.5 * beat, Instruments::NoteHz(c.root + 9), beat * 0.45, 0.3);
        // Off-beat strums.
        for (int b = 0; b < perBar; ++b) {
            // Half a beat late puts the chord between the drum beats. The strings follow 8 ms
            // apart, which the ear takes as one strum rather than three notes.
            const double at = t + (b + 0.5) * beat;
            Instruments::Pluck(out, at, Instruments::NoteHz(c.a), beat * 0.45, 0.16, noise);
            Instruments::Pluck(out, at + 0.008, Instruments::NoteHz(c.b), beat * 0.45, 0.14, noise);
            Instruments::Pluck(out, at + 0.016, Instruments::NoteHz(c.c), beat * 0.45, 0.12, noise);
        }
        // Drums: kick on one and three, clap on two and four, hi-hat on every eighth.
        Instruments::Kick(out, t, 0.55);
        Instruments::Kick(out, t + 2 * beat, 0.5);
        // Claps, strums and hi-hats draw from the same noise, so adding or moving one changes the
        // noise in those after it.
        Instruments::Clap(out, t + beat, 0.22, noise);
        Instruments::Clap(out, t + 3 * beat, 0.22, noise);
        for (int e = 0; e < perBar * 2; ++e)
            Instruments::HiHat(out, t + e * beat / 2, e % 2 ? 0.07 : 0.1, noise);
    }
    out.RemoveDc();
    out.Normalize(0.7f);
    return out;
}

}  // namespace SoundGen
