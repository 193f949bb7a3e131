#pragma once

#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// The two music loops. Both are exactly whole bars long and render every note into a looping
// buffer, so the end runs straight into the start.
class MusicClips {
public:
    // The main scene: a gentle music-box waltz in F, 90 beats a minute, eight bars of 3/4 (16 s).
    static SoundBuffer Bg01(int sampleRate);
    // The title: a bouncy tune in C, 120 beats a minute, eight bars of 4/4 (16 s).
    static SoundBuffer Bg02(int sampleRate);
};

}  // namespace SoundGen
