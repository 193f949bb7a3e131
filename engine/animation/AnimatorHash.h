#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The id of a state or parameter name (32-bit FNV-1a), stable across runs and builds.
constexpr int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace Engine
