#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix4x4.h"

namespace Engine {

// Skins a mesh's vertices on the CPU: each vertex's position and normal are carried by the weighted
// sum of its four bones' matrices (bind-pose mesh space to world). Drawing passes then take the
// result as a rigid mesh, so a renderer drawn in several passes, cameras or scissor boxes is skinned
// once per pose instead of once per draw in the vertex shader.
class CpuSkinning {
public:
    // A vertex as bound: position, normal, and four bones with their weights (0 for unused slots).
    struct BindVertex {
        float position[3];
        float normal[3];
        uint16_t bone[4];
        float weight[4];
    };
    // A skinned vertex, in world space. The normal is not normalised (shaders normalise it anyway).
    struct PosedVertex {
        float position[3];
        float normal[3];
    };

    // out[i] = vertex i moved by sum_k weight[k] * palette[bone[k]]. A bone past the palette counts for
    // nothing (its weight is dropped). `out` must hold `count` vertices.
    static void Skin(const BindVertex* in, size_t count, const std::vector<Matrix4x4>& palette,
                     PosedVertex* out);
};

}  // namespace Engine
