#pragma once

namespace Pawmark::Interface {

// The effect sound of the network error popup, played through the game's sound manager when the
// build has one.
class ErrorSound {
public:
    static constexpr const char* kClipName = "ef_0903.mp3";
    static void Play();
};

}  // namespace Pawmark::Interface
