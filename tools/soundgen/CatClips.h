#pragma once

#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// The ten cat personality voices, each a different kind of call.
class CatClips {
public:
    static SoundBuffer Meow(int sampleRate);       // ef_0101: an everyday "meow"
    static SoundBuffer KittenMew(int sampleRate);  // ef_0102: a tiny high "mew"
    static SoundBuffer Yowl(int sampleRate);       // ef_0103: a long low "mrrrowww"
    static SoundBuffer Question(int sampleRate);   // ef_0104: a rising "mrrp?"
    static SoundBuffer Purr(int sampleRate);       // ef_0201: a contented purr
    static SoundBuffer Trill(int sampleRate);      // ef_0203: a rolled greeting trill
    static SoundBuffer Hiss(int sampleRate);       // ef_0204: a grumpy hiss
    static SoundBuffer DoubleMew(int sampleRate);  // ef_0205: "mew-mew"
    static SoundBuffer Demand(int sampleRate);     // ef_0301: a loud, bossy "MEOW!"
    static SoundBuffer Chatter(int sampleRate);    // ef_0302: excited chattering "ek-ek-ek"
};

}  // namespace SoundGen
