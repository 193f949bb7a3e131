#pragma once

#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// The interface and event effects.
class EffectClips {
public:
    // ef_0503: a cat eating: crunchy bites of dry food.
    static SoundBuffer Eating(int sampleRate);
    // ef_0601: a gift box opening: the lid pops, a whoosh, sparkles.
    static SoundBuffer GiftBox(int sampleRate);
    // ef_0702: a reward fanfare for a completed purchase or breeding.
    static SoundBuffer Fanfare(int sampleRate);
    // ef_0801: a mail item collected: a bright coin-and-gem chime.
    static SoundBuffer CoinChime(int sampleRate);
    // ef_0902: a soft button tick.
    static SoundBuffer ButtonTick(int sampleRate);
    // ef_0903: an error: two low falling buzzes.
    static SoundBuffer Error(int sampleRate);
    // ef_1103: success: a rising sparkle of hearts.
    static SoundBuffer HeartSparkle(int sampleRate);
};

}  // namespace SoundGen
