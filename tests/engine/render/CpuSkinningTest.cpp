/*
 * Skins a small batch of vertices on the CPU with a palette of two matrices and compares every
 * result with a blend worked out directly from the same matrices. Each table row holds an input
 * vertex and its expected position and normal. All inputs go through one Skin call, and output i
 * is checked against row i.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/CpuSkinning.h"

namespace {

using namespace Engine;

CpuSkinning::BindVertex Vertex(Vector3 p, Vector3 n, std::array<uint16_t, 4> bones, std::array<float, 4> w) {
    return {
        {p.x, p.y, p.z}, {n.x, n.y, n.z}, {bones[0], bones[1], bones[2], bones[3]}, {w[0], w[1], w[2], w[3]}};
}

// Taking the array by reference keeps its length of 3 in the type. The label names the failing
// row.
void ExpectNear(const float (&got)[3], Vector3 want, const char* what) {
    EXPECT_NEAR(got[0], want.x, 1e-5f) << what;
    EXPECT_NEAR(got[1], want.y, 1e-5f) << what;
    EXPECT_NEAR(got[2], want.z, 1e-5f) << what;
}

// Each vertex lands where its bones' weighted matrices carry it: positions with the translation,
// normals without it, and weights on a bone the palette lacks count for nothing.
TEST(CpuSkinningTest, WeightedBonesCarryPositionsAndNormals) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 90), {1, 1, 1});
    const Matrix4x4 b = Matrix4x4::TRS({-2, 0, 0.5f}, Quaternion::Euler(30, 0, 0), {2, 2, 2});
    const std::vector<Matrix4x4> palette = {a, b};
    const Vector3 p(0.5f, -1, 2), n(0, 1, 0);
    struct Case {
        const char* what;
        CpuSkinning::BindVertex in;
        Vector3 position, normal;
    };
    // Slots naming the same bone add up: in the four-slot row b gets 0.1 + 0.3 = 0.4 and a gets
    // 0.2 + 0.4 = 0.6. Bone 7 is past the palette of 2, and the remaining weight is not scaled
    // back up, so the results stay at half size, normals included.
    const Case cases[] = {
        {"one bone", Vertex(p, n, {0, 0, 0, 0}, {1, 0, 0, 0}), a.MultiplyPoint3x4(p), a.MultiplyVector(n)},
        {"second bone", Vertex(p, n, {1, 0, 0, 0}, {1, 0, 0, 0}), b.MultiplyPoint3x4(p), b.MultiplyVector(n)},
        {"a quarter and three quarters", Vertex(p, n, {0, 1, 0, 0}, {0.25f, 0.75f, 0, 0}),
         a.MultiplyPoint3x4(p) * 0.25f + b.MultiplyPoint3x4(p) * 0.75f,
         a.MultiplyVector(n) * 0.25f + b.MultiplyVector(n) * 0.75f},
        {"all four slots", Vertex(p, n, {1, 0, 1, 0}, {0.1f, 0.2f, 0.3f, 0.4f}),
         b.MultiplyPoint3x4(p) * 0.4f + a.MultiplyPoint3x4(p) * 0.6f,
         b.MultiplyVector(n) * 0.4f + a.MultiplyVector(n) * 0.6f},
        {"bone past the palette", Vertex(p, n, {0, 7, 0, 0}, {0.5f, 0.5f, 0, 0}),
         a.MultiplyPoint3x4(p) * 0.5f, a.MultiplyVector(n) * 0.5f},
    };
    std::vector<CpuSkinning::BindVertex> in;
    for (const Case& c : cases) in.push_back(c.in);
    // Skin writes through a bare pointer, so the output must already have one element per input.
    std::vector<CpuSkinning::PosedVertex> out(in.size());
    CpuSkinning::Skin(in.data(), in.size(), palette, out.data());
    for (size_t i = 0; i < in.size(); ++i) {
        ExpectNear(out[i].position, cases[i].position, cases[i].what);
        ExpectNear(out[i].normal, cases[i].normal, cases[i].what);
    }
}

}  // namespace
