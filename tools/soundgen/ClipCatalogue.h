#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// One clip the game loads: its resource path (without extension) and the recipe that makes it.
struct ClipRecipe {
    std::string resourcePath;  // "Sound/bg_02", "Sound/Cat/ef_0101", ...
    bool music = false;        // a seamless loop
    std::function<SoundBuffer()> make;
};

// Every clip of the game's sound catalogue, music first, in the order the game loads them.
class ClipCatalogue {
public:
    static constexpr int kSampleRate = 22050;
    static const std::vector<ClipRecipe>& All();
};

}  // namespace SoundGen
