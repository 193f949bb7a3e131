/*
 * Checks rotations, matrices, colours and rectangles against values worked out by hand and against
 * identities such as a matrix times its inverse. Rotation and matrix results are compared within a
 * tolerance because of float rounding, while the singular inverse, colours and rectangles must
 * match exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Rect.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    Quaternion q = Quaternion::Euler(90, 90, 90);
    Vector3 v(1, 0, 0);
    // By hand: z by 90 takes x to y; x by 90 takes y to z; y by 90 takes z to x.
    Vector3 expected =
        Quaternion::AngleAxis(90, Vector3::up()) *
        (Quaternion::AngleAxis(90, Vector3::right()) * (Quaternion::AngleAxis(90, Vector3::forward()) * v));
    ExpectNear(q * v, expected);
    ExpectNear(q * v, Vector3(1, 0, 0));
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 315}, {89, 120, 10}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Different angle triples can describe the same rotation, so the rotations are compared,
        // not the numbers. The triples themselves need only lie from 0 up to but not including
        // 360.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.01f) << e.x << "," << e.y << "," << e.z;
        for (float c : {back.x, back.y, back.z}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LT(c, 360.0f);
        }
    }
}

TEST(MathTest, LookRotationAndSlerp) {
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 0));
    ExpectNear(q * Vector3::forward(), Vector3(1, 0, 0));
    // Facing sideways must not add any roll, so up stays up.
    ExpectNear(q * Vector3::up(), Vector3(0, 1, 0));
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST(MathTest, MatrixTrsAndInverse) {
    Engine::Matrix4x4 m = Engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Vector3 p = m.MultiplyPoint3x4({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to
    // (2, 0, 0) and moves to (3, 2, 3).
    ExpectNear(p, Vector3(3, 2, 3));
    ExpectNear(m.inverse().MultiplyPoint3x4(p), Vector3(0, 0, 1));
    Engine::Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // A zero scale flattens the x axis, so no inverse exists; the zero matrix reports that.
    EXPECT_EQ(Engine::Matrix4x4::Scale({0, 1, 1}).inverse(), Engine::Matrix4x4::zero()) << "singular";
}

TEST(MathTest, ColorsAndRects) {
    Engine::Color32 c(Engine::Color(1.0f, 0.5f, -1.0f, 2.0f));
    // Channels are clamped and then rounded: 0.5 * 255 = 127.5 gives 128, -1 gives 0 and 2 gives
    // 255.
    EXPECT_EQ(c, Engine::Color32(255, 128, 0, 255));
    Engine::Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    // The far edge is outside: x runs from 0 up to but not including 10. For the same reason
    // rectangles that only touch at x = 10 do not overlap, while the one starting at (9, 4) shares
    // a single unit square.
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_TRUE(r.Overlaps(Engine::Rect(9, 4, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Engine::Rect(10, 0, 5, 5)));
}

}  // namespace
