#pragma once

#include <cstdint>

namespace Pawmark::Resource {

// An attribute colour as the tables give it: three 8-bit channels and an opaque alpha. Kept free of
// the engine's colour types so that the server can link the table code.
struct ContentColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // Each channel keeps the low 8 bits of the authored value, so 300 becomes 44.
    static constexpr ContentColor FromChannels(int32_t red, int32_t green, int32_t blue) {
        return {static_cast<uint8_t>(red & 0xFF), static_cast<uint8_t>(green & 0xFF),
                static_cast<uint8_t>(blue & 0xFF), 255};
    }

    constexpr bool operator==(const ContentColor&) const = default;
};

}  // namespace Pawmark::Resource
