#pragma once

#include <string>

namespace Engine {

// Decodes the best sound stream of a media file into a 16-bit PCM WAV file (the source's rate, at
// most two channels), for the audio backend to play.
class AvAudioExtractor {
public:
    // False (and a log line) when the file has no decodable sound or the WAV cannot be written.
    static bool ExtractToWav(const std::string& mediaFile, const std::string& wavFile);
};

}  // namespace Engine
