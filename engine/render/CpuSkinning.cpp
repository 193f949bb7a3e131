#include "engine/render/CpuSkinning.h"

#include <algorithm>

namespace Engine {

namespace {

static_assert(sizeof(Matrix4x4) == 16 * sizeof(float), "the palette is read as packed floats");

// The inner loops run over fixed sizes of 16 and 4 floats, so the compiler turns them into a few
// vector multiply-adds per vertex.
void SkinRange(const CpuSkinning::BindVertex* in, size_t count, const float* bones,
               CpuSkinning::PosedVertex* out) {
    for (size_t v = 0; v < count; ++v) {
        const CpuSkinning::BindVertex& b = in[v];
        const float* m0 = bones + static_cast<size_t>(b.bone[0]) * 16;
        const float* m1 = bones + static_cast<size_t>(b.bone[1]) * 16;
        const float* m2 = bones + static_cast<size_t>(b.bone[2]) * 16;
        const float* m3 = bones + static_cast<size_t>(b.bone[3]) * 16;
        // Column-major: skin[c * 4 + r].
        alignas(16) float skin[16];
        for (int j = 0; j < 16; ++j)
            skin[j] = m0[j] * b.weight[0] + m1[j] * b.weight[1] + m2[j] * b.weight[2] + m3[j] * b.weight[3];
        alignas(16) float p[4], n[4];
        for (int r = 0; r < 4; ++r) {
            p[r] = skin[r] * b.position[0] + skin[4 + r] * b.position[1] + skin[8 + r] * b.position[2] +
                   skin[12 + r];
            n[r] = skin[r] * b.normal[0] + skin[4 + r] * b.normal[1] + skin[8 + r] * b.normal[2];
        }
        CpuSkinning::PosedVertex& o = out[v];
        o.position[0] = p[0];
        o.position[1] = p[1];
        o.position[2] = p[2];
        o.normal[0] = n[0];
        o.normal[1] = n[1];
        o.normal[2] = n[2];
    }
}

}  // namespace

void CpuSkinning::Skin(const BindVertex* in, size_t count, const std::vector<Matrix4x4>& palette,
                       PosedVertex* out) {
    if (count == 0) return;
    uint16_t highest = 0;
    for (size_t v = 0; v < count; ++v)
        for (uint16_t bone : in[v].bone) highest = std::max(highest, bone);
    if (highest < palette.size()) {
        SkinRange(in, count, palette.front().m.data(), out);
        return;
    }
    // Some bone lies past the palette: zero matrices stand in for the missing ones, so their weights
    // add nothing.
    std::vector<Matrix4x4> padded(static_cast<size_t>(highest) + 1, Matrix4x4::zero());
    std::copy(palette.begin(), palette.end(), padded.begin());
    SkinRange(in, count, padded.front().m.data(), out);
}

}  // namespace Engine
