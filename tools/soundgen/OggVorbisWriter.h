#pragma once

#include <string>

#include "tools/soundgen/SoundBuffer.h"

namespace SoundGen {

// Encodes a mono buffer as an Ogg Vorbis file (variable bit rate). The stream serial number is
// derived from the file's name, so the same clip always encodes to the same bytes.
class OggVorbisWriter {
public:
    // quality: -0.1 … 1.0 (libvorbis scale). Writes to a temporary file and renames it into place;
    // false and `error` set on failure, with nothing left at `file`.
    static bool Write(const SoundBuffer& buffer, const std::string& file, float quality, std::string& error);
};

}  // namespace SoundGen
