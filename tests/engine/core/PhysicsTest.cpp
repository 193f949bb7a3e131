/*
 * These tests place capsule colliders in a small world, shoot rays at them and compare the hits
 * with values worked out by hand. The Capsule helper builds a collider object from a position and
 * a layer, and Raycast then searches the world for it, narrowed by an optional maximum distance
 * and a layer mask. Camera tests add the step from screen pixels to a ray and back. The last two
 * tests cover the layer name table and the camera's target size and render hook, both of which
 * feed the same camera and raycast calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/CapsuleCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Physics.h"
#include "engine/core/RenderTarget.h"
#include "engine/core/Screen.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using Engine::Vector3;

class PhysicsTest : public EngineTest::EngineFixture {
protected:
    // With radius 0.5 and height 2 the capsule reaches 1 unit above and below its position and 0.5
    // to the sides. The distances expected in the tests below follow from these two numbers, so
    // changing them here breaks those expectations.
    Engine::CapsuleCollider* Capsule(const char* name, Vector3 position, int layer = 0) {
        auto* o = Engine::GameObject::Create(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        auto* c = o->AddComponent<Engine::CapsuleCollider>();
        c->SetRadius(0.5f);
        c->SetHeight(2.0f);
        return c;
    }
};

TEST_F(PhysicsTest, RaycastGivesTheNearestHit) {
    auto* near = Capsule("Near", {0, 0, 5});
    // The second capsule stands behind the first on the same line, so the ray crosses both and the
    // result has to be chosen by distance.
    Capsule("Far", {0, 0, 10});
    auto hit = Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    // The surface facing the ray is one radius before the centre: 5 - 0.5 = 4.5. The normal points
    // back toward the origin, hence z = -1.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit->transform(), &near->transform());
}

TEST_F(PhysicsTest, CapsuleEndsMaxDistanceLayersAndInactiveObjects) {
    auto* c = Capsule("Cat", {0, 0, 5}, 3);
    // Down the axis onto the top cap: the top sphere's centre is at y = 0.5, radius 0.5.
    auto fromAbove = Engine::Physics::Raycast(Engine::Ray({0, 10, 5}, {0, -1, 0}));
    ASSERT_TRUE(fromAbove);
    // The capsule's top is at y = 0.5 + 0.5 = 1, so a ray starting at y = 10 travels 9 units.
    EXPECT_NEAR(fromAbove->distance, 9.0f, 1e-4f);
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 1.2f, 0}, {0, 0, 1})))
        << "passes above the capsule";
    // The hit would be at 4.5, just past the limit of 4.
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}), 4.0f)) << "beyond maxDistance";
    // The mask is a set of bits, one per layer. The capsule is on layer 3, so 1 << 2 leaves it out
    // and 1 << 3 further down lets it in.
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}), 100.0f, 1 << 2))
        << "other layer";
    EXPECT_TRUE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}), 100.0f, 1 << 3));
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 0, 5}, {0, 0, 1})))
        << "a ray from inside hits nothing";
    c->gameObject()->SetActive(false);
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, ColliderFollowsItsTransform) {
    auto* parent = Engine::GameObject::Create("Bone");
    parent->transform().SetPosition({3, 0, 0});
    parent->transform().SetRotation(Engine::Quaternion::Euler(0, 0, 90));  // the capsule lies along x now
    auto* child = Engine::GameObject::Create("Collider", parent);
    // Radius and height are left at the component's defaults here, and the expected value below
    // relies on them being 0.5 and 2.
    child->AddComponent<Engine::CapsuleCollider>();
    // Turned by its parent, the capsule spans x = 2 to 4, with the right cap's centre at x = 3.5.
    // The ray at x = 3.9 is 0.4 off that centre, so it meets the cap at y = sqrt(0.25 - 0.16) =
    // 0.3. An unrotated capsule would end at x = 3.5 and be missed.
    auto hit = Engine::Physics::Raycast(Engine::Ray({3.9f, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.5f * std::sqrt(1.0f - (0.4f * 0.4f) / 0.25f), 1e-3f);
}

TEST_F(PhysicsTest, CameraRayThroughTheScreenCentreHitsWhatItLooksAt) {
    // The size fixes the pixel numbers below: the centre of 540 by 960 is (270, 480).
    Engine::Screen::SetSize(540, 960);
    auto* camObject = Engine::GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Engine::Camera>();
    EXPECT_EQ(Engine::Camera::main(), cam);
    Capsule("Cat", {0, 0, 0});

    Engine::Ray ray = cam->ScreenPointToRay({270, 480, 0});
    auto hit = Engine::Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -0.5f, 1e-3f);
    // The corner pixel's ray leaves at an angle and passes the capsule by.
    EXPECT_FALSE(Engine::Physics::Raycast(cam->ScreenPointToRay({0, 0, 0})));

    Vector3 screen = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(screen.x, 270.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-2f);
    // The z of a screen point is the depth in front of the camera: from z = -10 to 0 is 10.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // Going to the world and back must return the same pixel. The depth of 10 is needed because a
    // pixel alone describes a ray, not a point.
    Vector3 back = cam->ScreenToWorldPoint({100, 700, 10});
    Vector3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 100.0f, 1e-2f);
    EXPECT_NEAR(again.y, 700.0f, 1e-2f);
}

TEST_F(PhysicsTest, LayersByName) {
    EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("RenderTexture"), -1);
    ASSERT_TRUE(Engine::LayerMask::SetLayerName(8, "RenderTexture"));
    // Layer numbers must fit the 32 bits of a mask, so 31 is the last one and 32 is refused.
    EXPECT_FALSE(Engine::LayerMask::SetLayerName(32, "Nope"));
    EXPECT_EQ(Engine::LayerMask::NameToLayer("RenderTexture"), 8);
    // An unknown name adds no bit, so the mask is 1 + 256 = 257.
    EXPECT_EQ(Engine::LayerMask::GetMask({"Default", "RenderTexture", "Unknown"}), (1 << 0) | (1 << 8));
    Capsule("Thumb", {0, 0, 5}, 8);
    EXPECT_FALSE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}), 100.0f,
                                          Engine::LayerMask::GetMask({"UI"})));
    EXPECT_TRUE(Engine::Physics::Raycast(Engine::Ray({0, 0, 0}, {0, 0, 1}), 100.0f,
                                         Engine::LayerMask::GetMask({"RenderTexture"})));
    Engine::LayerMask::SetLayerName(8, "");
}

TEST_F(PhysicsTest, CameraTargetsAndTheRendererHook) {
    struct Target : Engine::RenderTarget {
        int width() const override { return 72; }
        int height() const override { return 128; }
    };
    auto* cam = Engine::GameObject::Create("Image Camera")->AddComponent<Engine::Camera>();
    cam->SetTargetTexture(std::make_shared<Target>());
    cam->SetRect({0, 0, 0.5f, 1});
    // Half of the target's width of 72 is 36, while the full height of 128 stays. The size comes
    // from the target, not from the screen.
    EXPECT_EQ(cam->pixelRect(), Engine::Rect(0, 0, 36, 128));
    int renders = 0;
    // A call with another camera would add 100, so a final sum of 1 proves exactly one call, made
    // with this camera.
    Engine::Camera::SetRenderer([&](Engine::Camera& c) { renders += &c == cam ? 1 : 100; });
    cam->Render();
    // The hook holds references to locals of this test and has to be removed before they go out of
    // scope. The second Render also shows that a camera without a hook does nothing to the count.
    Engine::Camera::SetRenderer(nullptr);
    cam->Render();
    EXPECT_EQ(renders, 1);
}

}  // namespace
