#pragma once

#include <array>
#include <cstdint>

namespace Engine {

// Up to four bones moving one vertex; weights add up to 1 (unused slots weigh 0).
struct BoneWeight {
    std::array<uint16_t, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Engine
