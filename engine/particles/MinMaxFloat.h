#pragma once

namespace Engine {

// A start value of a particle: a constant (min == max) or a random value between two constants,
// drawn anew for every particle. Templates write a number or [min, max] (or {"min": .., "max": ..}).
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}

    constexpr bool isConstant() const { return min == max; }
    // The value at `t` in 0..1 between min and max.
    constexpr float Lerp(float t) const { return min + (max - min) * t; }
    constexpr bool operator==(const MinMaxFloat&) const = default;
};

}  // namespace Engine
