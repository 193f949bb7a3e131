/*
 * Builds each cat clip as a short one-shot buffer. A clip function sizes its buffer, creates a
 * Noise from a constant of its own, has CatVoice add one or more sounds, and passes the result
 * through Finish. The voiced clips differ only in the contours and settings of their CatCall, and
 * fields they don't set keep the struct's defaults. Start time plus length has to fit within the
 * buffer's seconds.
 */
#include "tools/soundgen/CatClips.h"

#include "tools/soundgen/CatVoice.h"
#include "tools/soundgen/Noise.h"

#include <utility>

namespace SoundGen {

namespace {

// Takes the buffer by value so callers can move theirs in, and gives all the cat clips the same
// finishing settings.
SoundBuffer Finish(SoundBuffer out) {
    out.FinishOneShot(0.8f, 0.002, 0.02);
    return out;
}

}  // namespace

SoundBuffer CatClips::Meow(int sampleRate) {
    // The call runs from 0.02 to 0.77 s, which leaves 0.03 s spare in the buffer.
    SoundBuffer out(sampleRate, 0.8);
    Noise noise(0xC101);
    CatCall c;
    c.seconds = 0.75;
    c.pitch = {{0, 520}, {0.3, 700}, {0.7, 640}, {1, 470}};
    c.opening = {{0, 0}, {0.15, 0.35}, {0.45, 1}, {0.8, 0.6}, {1, 0.15}};
    c.front = {{0, 0.8}, {0.3, 0.9}, {0.6, 0.5}, {1, 0.1}};
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::KittenMew(int sampleRate) {
    SoundBuffer out(sampleRate, 0.42);
    Noise noise(0xC102);
    CatCall c;
    c.seconds = 0.38;
    c.pitch = {{0, 900}, {0.4, 1150}, {1, 950}};
    c.opening = {{0, 0.1}, {0.4, 0.6}, {1, 0.2}};
    c.front = {{0, 1}, {0.5, 0.8}, {1, 0.5}};
    c.tilt = 1.5;
    c.breath = 0.04;
    c.vibratoDepth = 0.015;
    c.release = 0.08;
    // Raises all three formants above the default 1.25: with the tongue fully forward the second
    // one sits at 1.45 * 2200 = 3190 Hz.
    c.formantScale = 1.45;
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Yowl(int sampleRate) {
    SoundBuffer out(sampleRate, 1.5);
    Noise noise(0xC103);
    CatCall c;
    c.seconds = 1.42;
    c.pitch = {{0, 330}, {0.3, 460}, {0.7, 420}, {1, 300}};
    c.opening = {{0, 0}, {0.2, 0.5}, {0.5, 1}, {0.85, 0.5}, {1, 0.1}};
    c.front = {{0, 0.4}, {0.4, 0.6}, {1, 0.0}};
    c.tilt = 1.0;
    c.breath = 0.1;
    c.vibratoHz = 5.0;
    c.vibratoDepth = 0.03;
    c.rollHz = 18.0;
    // A shallow growl: the roll only dips the level to 1 - 0.2 = 0.8.
    c.rollDepth = 0.2;
    c.release = 0.25;
    c.formantScale = 1.1;
    CatVoice::Call(out, 0.03, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Question(int sampleRate) {
    SoundBuffer out(sampleRate, 0.6);
    Noise noise(0xC104);
    CatCall c;
    c.seconds = 0.55;
    // Most of the rise falls in the last 40% of the call, 560 to 880 Hz, while the mouth is still
    // opening.
    c.pitch = {{0, 450}, {0.6, 560}, {1, 880}};
    c.opening = {{0, 0}, {0.5, 0.4}, {1, 0.8}};
    c.front = {{0, 0.3}, {1, 0.9}};
    c.tilt = 1.25;
    c.rollHz = 30.0;
    c.rollDepth = 0.5;
    c.release = 0.06;
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Purr(int sampleRate) {
    SoundBuffer out(sampleRate, 1.9);
    Noise noise(0xC201);
    // With 0.9 s per breath, 1.85 s holds two full breaths and the start of a third, which the
    // closing fade covers.
    CatVoice::Purr(out, 0.0, 1.85, 26.0, 0.9, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Trill(int sampleRate) {
    SoundBuffer out(sampleRate, 0.55);
    Noise noise(0xC203);
    CatCall c;
    c.seconds = 0.5;
    c.pitch = {{0, 480}, {0.7, 700}, {1, 820}};
    c.opening = {{0, 0.1}, {0.5, 0.3}, {1, 0.35}};
    c.front = {{0, 0.3}, {1, 0.5}};
    c.tilt = 1.4;
    c.breath = 0.05;
    c.vibratoDepth = 0.0;
    c.rollHz = 26.0;
    // A deep roll: 26 times a second the level drops to a tenth, which breaks the tone into
    // separate beats.
    c.rollDepth = 0.9;
    c.release = 0.07;
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Hiss(int sampleRate) {
    SoundBuffer out(sampleRate, 0.9);
    Noise noise(0xC204);
    CatVoice::Hiss(out, 0.0, 0.88, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::DoubleMew(int sampleRate) {
    SoundBuffer out(sampleRate, 0.72);
    Noise noise(0xC205);
    CatCall c;
    c.seconds = 0.28;
    c.pitch = {{0, 700}, {0.4, 800}, {1, 650}};
    c.opening = {{0, 0.05}, {0.45, 0.75}, {1, 0.15}};
    c.front = {{0, 0.9}, {1, 0.3}};
    c.tilt = 1.3;
    c.release = 0.07;
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    // Only the pitch changes for the second mew; the other settings carry over. The first ends at
    // 0.30 s, so 0.08 s of silence separates the two.
    c.pitch = {{0, 760}, {0.4, 880}, {1, 700}};
    CatVoice::Call(out, 0.38, c, 0.9, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Demand(int sampleRate) {
    SoundBuffer out(sampleRate, 0.9);
    Noise noise(0xC301);
    CatCall c;
    c.seconds = 0.85;
    c.pitch = {{0, 650}, {0.25, 900}, {0.6, 820}, {1, 420}};
    c.opening = {{0, 0.1}, {0.2, 1}, {0.7, 0.9}, {1, 0.2}};
    c.front = {{0, 0.9}, {0.25, 0.7}, {1, 0.0}};
    // A low tilt keeps the upper harmonics strong: the tenth is weighted about 0.20, against 0.06
    // at the default 1.2.
    c.tilt = 0.7;
    c.breath = 0.15;
    c.vibratoDepth = 0.006;
    c.rollHz = 40.0;
    c.rollDepth = 0.25;
    c.attack = 0.015;
    CatVoice::Call(out, 0.02, c, 1.0, noise);
    return Finish(std::move(out));
}

SoundBuffer CatClips::Chatter(int sampleRate) {
    SoundBuffer out(sampleRate, 0.75);
    Noise noise(0xC302);
    CatCall c;
    c.seconds = 0.07;
    c.opening = {{0, 0.6}, {1, 0.2}};
    c.front = {{0, 1}, {1, 0.7}};
    c.tilt = 1.1;
    c.breath = 0.2;
    c.vibratoDepth = 0.0;
    c.attack = 0.006;
    // The default release of 0.12 s is longer than this 0.07 s call and would keep it from ever
    // reaching full level.
    c.release = 0.03;
    for (int i = 0; i < 6; ++i) {
        // Start pitches cycle through 1050, 1110 and 1170 Hz twice, and each call glides up by
        // 15%.
        const double hz = 1050 + 60 * (i % 3);
        c.pitch = {{0, hz}, {1, hz * 1.15}};
        // Calls start 0.115 s apart and last 0.07 s, leaving 0.045 s gaps. The last starts at
        // 0.595 s with amplitude 0.7.
        CatVoice::Call(out, 0.02 + i * 0.115, c, 1.0 - 0.06 * i, noise);
    }
    return Finish(std::move(out));
}

}  // namespace SoundGen
