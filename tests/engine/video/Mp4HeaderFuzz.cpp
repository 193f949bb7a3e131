// libFuzzer target for the MP4 box reader: any bytes as the body of a movie box.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/video/Mp4HeaderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto info =
        Engine::Mp4HeaderReader::ReadMovie(std::string_view(reinterpret_cast<const char*>(data), size));
    if (info && (info->width <= 0 || info->height <= 0)) __builtin_trap();
    return 0;
}
