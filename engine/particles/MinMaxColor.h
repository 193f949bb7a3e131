#pragma once

#include "engine/core/math/Color.h"

namespace Engine {

// A start colour: a constant or a random colour between two (each channel at the same point
// between them). Templates write [r, g, b, a] or {"min": [..], "max": [..]}.
struct MinMaxColor {
    Color min = Color::white();
    Color max = Color::white();

    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color constant) : min(constant), max(constant) {}
    constexpr MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}

    constexpr bool isConstant() const { return min == max; }
    Color Lerp(float t) const { return Color::Lerp(min, max, t); }
    constexpr bool operator==(const MinMaxColor&) const = default;
};

}  // namespace Engine
