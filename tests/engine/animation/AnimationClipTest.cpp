/*
 * Checks how animation curves are evaluated and how a clip writes them onto a tree of objects.
 * Position and rotation curves are sampled directly at chosen times; then a looping clip is
 * wrapped, sampled onto a small hierarchy and asked to find bones by path. Expected values come
 * from plain interpolation between the keys.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "tests/engine/animation/AnimationTestFixture.h"

namespace {

using Engine::KeyInterpolation;
using Engine::Quaternion;
using Engine::Vector3;

TEST(VectorCurveTest, InterpolatesAndHoldsTheEnds) {
    Engine::VectorCurve curve;
    curve.times = {1.0f, 2.0f, 4.0f};
    curve.values = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}};
    struct Case {
        KeyInterpolation mode;
        float time;
        Vector3 expected;
    };
    // Linear at 1.5 is halfway from key 1 to key 2, so x is 5; at 3.0 it is halfway from key 2 to
    // key 4, so y is 10. Step keeps the earlier key until the next time is reached: 1.99 still
    // gives the first value, 2.0 already the second.
    const Case cases[] = {
        {KeyInterpolation::Linear, 0.0f, {0, 0, 0}},  // before the first key
        {KeyInterpolation::Linear, 1.5f, {5, 0, 0}},   {KeyInterpolation::Linear, 3.0f, {10, 10, 0}},
        {KeyInterpolation::Linear, 9.0f, {10, 20, 0}},  // after the last key
        {KeyInterpolation::Step, 1.99f, {0, 0, 0}},    {KeyInterpolation::Step, 2.0f, {10, 0, 0}},
        {KeyInterpolation::Step, 3.9f, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        curve.interpolation = c.mode;
        Vector3 v = curve.Evaluate(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << "t=" << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << "t=" << c.time;
    }
    // Two times with one value make the whole curve count as empty, so it evaluates to zero and
    // not to the lone value.
    Engine::VectorCurve mismatched;
    mismatched.times = {0.0f, 1.0f};
    mismatched.values = {{1, 1, 1}};
    EXPECT_TRUE(mismatched.empty());
    EXPECT_EQ(mismatched.Evaluate(0.5f), Vector3::zero());
}

TEST(RotationCurveTest, LinearAndSlerpFollowTheShortArcAndStepHolds) {
    Engine::RotationCurve curve;
    curve.times = {0.0f, 1.0f};
    // 350 degrees about y is -10: the short way from 0 passes -5, not 175.
    curve.values = {Quaternion::identity(), Quaternion::AngleAxis(350.0f, Vector3::up())};
    for (KeyInterpolation mode : {KeyInterpolation::Linear, KeyInterpolation::Slerp}) {
        curve.interpolation = mode;
        EXPECT_LT(Quaternion::Angle(curve.Evaluate(0.5f), Quaternion::AngleAxis(-5.0f, Vector3::up())), 0.1f);
    }
    // A quarter of the way through 90 degrees is 22.5.
    curve.values = {Quaternion::identity(), Quaternion::AngleAxis(90.0f, Vector3::up())};
    curve.interpolation = KeyInterpolation::Slerp;
    EXPECT_LT(Quaternion::Angle(curve.Evaluate(0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())), 0.05f);
    curve.interpolation = KeyInterpolation::Step;
    EXPECT_LT(Quaternion::Angle(curve.Evaluate(0.99f), Quaternion::identity()), 0.01f);
}

using AnimationClipTest = AnimationTest::AnimationFixture;

TEST_F(AnimationClipTest, LengthWrapAndSampleOntoATree) {
    auto clip = LineClip("Idle", 2.0f, {4, 0, 0}, true);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    // Looping takes the remainder, 5 - 2 * 2 = 1; without looping the time is clamped to the range
    // 0 to 2.
    EXPECT_FLOAT_EQ(clip->WrapTime(5.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(clip->WrapTime(5.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(clip->WrapTime(-1.0f, false), 0.0f);

    auto* root = Engine::GameObject::Create("Root");
    auto* armature = Engine::GameObject::Create("Armature", root);
    auto* bodyBone = Engine::GameObject::Create("Body", armature);
    // "Body" is not a direct child: the curve binds by the last path segment.
    clip->SampleAnimation(root, 2.5f);
    // 2.5 s wraps to 0.5 s in this looping 2 s clip, a quarter of the way to x = 4.
    EXPECT_NEAR(bodyBone->transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(Engine::AnimationClip::FindBoneObject(root, "Armature/Body"), bodyBone);
    // A wrong parent in the path does not stop the match on the last segment, while an unknown
    // last segment gives null and an empty path gives the root itself.
    EXPECT_EQ(Engine::AnimationClip::FindBoneObject(root, "Nope/Body"), bodyBone);
    EXPECT_EQ(Engine::AnimationClip::FindBoneObject(root, "Tail"), nullptr);
    EXPECT_EQ(Engine::AnimationClip::FindBoneObject(root, ""), root);
}

}  // namespace
