#include "tools/soundgen/EffectClips.h"

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Noise.h"

namespace SoundGen {

SoundBuffer EffectClips::Eating(int sampleRate) {
    SoundBuffer out(sampleRate, 1.7);
    Noise noise(0xE503);
    // Five bites; each is a cluster of tiny cracks of kibble and a dull chew thump.
    const double bites[] = {0.02, 0.33, 0.66, 1.0, 1.3};
    for (int b = 0; b < 5; ++b) {
        const double at = bites[b];
        const double loud = 1.0 - 0.1 * b;
        Instruments::NoiseBurst(out, at, 0.09, 260, 1.0, 0.5 * loud, 0.004, 0.03, noise);
        const int cracks = 9 + b % 3 * 3;
        for (int c = 0; c < cracks; ++c) {
            const double t = at + noise.Range(0.0f, 0.12f);
            const double hz = noise.Range(1400.0f, 4200.0f);
            Instruments::NoiseBurst(out, t, 0.02, hz, 2.0, noise.Range(0.5f, 1.0f) * loud, 0.0005, 0.004,
                                    noise);
        }
    }
    out.FinishOneShot(0.8f, 0.002, 0.02);
    return out;
}

SoundBuffer EffectClips::GiftBox(int sampleRate) {
    SoundBuffer out(sampleRate, 1.5);
    Noise noise(0xE601);
    // The lid: a hollow pop.
    Instruments::Glide(out, 0.0, 0.09, 320, 120, 0.7, 3, 0.0);
    Instruments::NoiseBurst(out, 0.0, 0.06, 900, 0.8, 0.5, 0.001, 0.012, noise);
    // Air rushing out, rising.
    Instruments::Whoosh(out, 0.05, 0.45, 400, 5000, 0.8, noise);
    // Sparkles climbing a pentatonic scale.
    const int notes[] = {84, 88, 91, 93, 96, 100, 103};
    for (int i = 0; i < 7; ++i)
        Instruments::Bell(out, 0.32 + i * 0.075, Instruments::NoteHz(notes[i]), 0.7, 0.22);
    out.FinishOneShot(0.8f, 0.001, 0.05);
    return out;
}

SoundBuffer EffectClips::Fanfare(int sampleRate) {
    SoundBuffer out(sampleRate, 1.5);
    // Ta-da: a quick rising triad and a held major chord with a bell on top.
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Instruments::Brass(out, i * 0.1, Instruments::NoteHz(run[i]), 0.12, 0.3);
        Instruments::Bell(out, i * 0.1, Instruments::NoteHz(run[i] + 12), 0.4, 0.12);
    }
    for (int note : {72, 76, 79, 84}) Instruments::Brass(out, 0.3, Instruments::NoteHz(note), 1.1, 0.22);
    Instruments::Bell(out, 0.3, Instruments::NoteHz(96), 1.2, 0.3);
    Instruments::Bell(out, 0.3, Instruments::NoteHz(91), 1.2, 0.2);
    out.FinishOneShot(0.8f, 0.002, 0.1);
    return out;
}

SoundBuffer EffectClips::CoinChime(int sampleRate) {
    SoundBuffer out(sampleRate, 0.9);
    // The classic two-step coin: B5 then E6, with a glassy gem shimmer an octave above.
    Instruments::Chip(out, 0.0, 988, 0.08, 0.35, 0.5);
    Instruments::Chip(out, 0.08, 1319, 0.8, 0.35, 0.18);
    Instruments::Bell(out, 0.08, 2637, 0.8, 0.3);
    Instruments::Bell(out, 0.14, 3136, 0.6, 0.15);
    out.FinishOneShot(0.8f, 0.001, 0.12);
    return out;
}

SoundBuffer EffectClips::ButtonTick(int sampleRate) {
    SoundBuffer out(sampleRate, 0.07);
    Noise noise(0xE902);
    Instruments::NoiseBurst(out, 0.0, 0.01, 3500, 1.5, 0.6, 0.0003, 0.002, noise);
    Instruments::Glide(out, 0.0, 0.045, 1900, 1500, 0.5, 1, 0.0);
    out.FinishOneShot(0.7f, 0.0005, 0.01);
    return out;
}

SoundBuffer EffectClips::Error(int sampleRate) {
    SoundBuffer out(sampleRate, 0.55);
    // "Uh-oh": a buzzy tone and a lower, longer one.
    Instruments::Glide(out, 0.0, 0.17, 247, 240, 0.5, 9, 0.8);
    Instruments::Glide(out, 0.22, 0.3, 196, 180, 0.5, 9, 0.8);
    out.FinishOneShot(0.75f, 0.002, 0.03);
    return out;
}

SoundBuffer EffectClips::HeartSparkle(int sampleRate) {
    SoundBuffer out(sampleRate, 1.4);
    Noise noise(0xE1103);
    // A quick harp-like sweep up a major pentatonic, then twinkles that fade.
    const int sweep[] = {79, 81, 84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 8; ++i)
        Instruments::Bell(out, i * 0.05, Instruments::NoteHz(sweep[i]), 0.6, 0.2 + 0.02 * i);
    const int twinkle[] = {100, 103, 98, 105, 100};
    for (int i = 0; i < 5; ++i)
        Instruments::Bell(out, 0.45 + i * 0.16 + noise.Range(0.0f, 0.03f), Instruments::NoteHz(twinkle[i]),
                          0.5, 0.16 - 0.02 * i);
    Instruments::Shaker(out, 0.4, 0.08, noise);
    out.FinishOneShot(0.8f, 0.001, 0.1);
    return out;
}

}  // namespace SoundGen
