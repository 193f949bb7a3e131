/*
 * Checks the shipped cat assets against the content tables and against names and measures written
 * into the tests. The fixture points the engine at the asset folder and registers the model
 * loaders, after which the tests read JSON tables, instantiate the models those name and measure
 * their meshes in the rest pose. Table rows drive the loops, so a new fur or accessory row is
 * covered without touching the code. Positions are compared as if in one space, which holds
 * because the cats are left where they are instantiated, at the origin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/model/ModelRegistration.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

using Engine::Vector3;

// The shipped cat assets, read through the engine as the game reads them: every file the content
// tables name, the parts and bones the cat recipe and the main cat address, the clips of the
// animator controller, and where the touch colliders and the accessories land on each fur.
class CatAssetsTest : public EngineTest::EngineFixture {
protected:
    // The base fixture comes first, then the asset root and the model registration, since the test
    // bodies load assets straight away.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::SetRoot(PAWMARK_ASSET_ROOT);
        Engine::ModelRegistration::RegisterAll();
    }

    // A missing or malformed table makes the parse throw, which fails the test instead of passing
    // it over zero rows.
    static nlohmann::json Table(const std::string& name) {
        std::ifstream in(std::string(PAWMARK_ASSET_ROOT) + "/Contents/" + name + ".json");
        return nlohmann::json::parse(in);
    }
    static bool Exists(const std::string& path, const char* ext) {
        return !Engine::Resources::ResolvePath(path, {ext}).empty();
    }
    // Searches depth first, starting with t itself, and returns the first object of that name, or
    // null when there is none. With duplicate names the order of the children decides which one is
    // found.
    static Engine::Transform* FindDeep(Engine::Transform* t, const std::string& name) {
        if (t->gameObject()->name() == name) return t;
        for (size_t i = 0; i < t->childCount(); ++i)
            if (auto* found = FindDeep(t->GetChild(i), name)) return found;
        return nullptr;
    }
    // Centre of a skinned part's vertices in the rest pose (the model sits at the origin).
    static Vector3 Centre(const Engine::SkinnedMeshRenderer* r) {
        // A plain average of the vertices, without regard to triangle size, so densely modelled
        // areas pull the centre towards them. The mesh must have at least one vertex.
        Vector3 sum{0, 0, 0};
        for (const auto& v : r->sharedMesh()->vertices()) sum = sum + v;
        return sum * (1.0f / static_cast<float>(r->sharedMesh()->vertices().size()));
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

    static std::vector<std::string> FurModels() {
        std::vector<std::string> names;
        for (const auto& row : Table("cattributes_fur")) names.push_back(row["modeling"]);
        return names;
    }
};

TEST_F(CatAssetsTest, EveryAssetTheTablesNameIsShipped) {
    for (const auto& name : FurModels()) EXPECT_TRUE(Exists("Prefabs/Characters/" + name, ".glb")) << name;
    for (const auto& row : Table("cattributes_pattern")) {
        // One image name stands for two files, the base texture and the pattern texture, and both
        // must exist.
        std::string image = row["image"];
        EXPECT_TRUE(Exists("Characters/Textures/" + image, ".png")) << "base texture " << image;
        EXPECT_TRUE(Exists("Characters/Textures/Pattern/" + image, ".png")) << "pattern " << image;
    }
    for (const auto& row : Table("cattributes_eye_color"))
        EXPECT_TRUE(Exists("Characters/Textures/Eye/" + row["image"].get<std::string>(), ".png")) << row;
    for (const char* table : {"cattributes_accessory", "accessory_info"}) {
        for (const auto& row : Table(table)) {
            EXPECT_TRUE(Exists("Prefabs/Accessory/" + row["modeling"].get<std::string>(), ".glb")) << row;
            EXPECT_TRUE(Exists("Accessory/Textures/" + row["image"].get<std::string>(), ".png")) << row;
        }
    }
    // A purebred draws its base texture and both eyes from rows that must exist.
    std::set<int> patterns, eyes;
    // The purebred rows refer to other rows by their "index" value, not by their place in the
    // table, so the values are collected first.
    for (const auto& row : Table("cattributes_pattern")) patterns.insert(row["index"].get<int>());
    for (const auto& row : Table("cattributes_eye_color")) eyes.insert(row["index"].get<int>());
    for (const auto& row : Table("cat_purebred")) {
        EXPECT_TRUE(patterns.count(row["pattern"].get<int>())) << row;
        EXPECT_TRUE(eyes.count(row["eye_color_l"].get<int>()) && eyes.count(row["eye_color_r"].get<int>()))
            << row;
    }
    EXPECT_TRUE(Exists("Characters/Animators/CatType01", ".controller.json"));
}

TEST_F(CatAssetsTest, FurModelsCarryThePartsAndBonesTheGameAddresses) {
    for (const auto& name : FurModels()) {
        // Names the fur in each failure below, as the same checks run for every model.
        SCOPED_TRACE(name);
        Engine::GameObject* cat = Engine::Instantiate("Prefabs/Characters/" + name);
        ASSERT_TRUE(cat);
        auto skinned = cat->GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
        // Three is the least that can hold the coat and two separate eyes.
        ASSERT_GE(skinned.size(), 3u);
        // The recipe gives the toon material to the first skinned part: it must be the coat.
        EXPECT_EQ(skinned.front()->gameObject()->name(), "body");
        std::map<std::string, const Engine::SkinnedMeshRenderer*> parts;
        for (auto* r : skinned) parts[r->gameObject()->name()] = r;
        ASSERT_TRUE(parts.count("eye_r") && parts.count("eye_l"));

        std::set<std::string> bones;
        for (const auto& b : parts["body"]->bones()) bones.insert(b.Get()->name());
        for (const char* bone :
             {"Bip01 Head", "Bip01 Spine1", "Bip01 L Finger0", "Bip01 R Finger0", "Bone015"})
            EXPECT_TRUE(bones.count(bone)) << bone;
        // The nub carries no skin weights of the coat, so it cannot be reached through the
        // renderer's bone list and is looked up in the transform hierarchy below.
        EXPECT_FALSE(bones.count("Bip01 HeadNub"));

        Engine::Transform* head = FindDeep(&cat->transform(), "Bip01 Head");
        ASSERT_TRUE(head);
        Engine::Transform* nub = head->Find("Bip01 HeadNub");
        ASSERT_TRUE(nub) << "Bip01 HeadNub must be a direct child of Bip01 Head";

        // The eyes: "eye_r" on the cat's right (-x), both on the front (+z) of the head.
        Vector3 right = Centre(parts["eye_r"]), left = Centre(parts["eye_l"]);
        EXPECT_LT(right.x, 0.0f);
        EXPECT_GT(left.x, 0.0f);
        // The midpoint between the eyes serves as the reference for the face in the checks that
        // follow.
        Vector3 face = (right + left) * 0.5f;
        Vector3 coat = Centre(parts["body"]);
        EXPECT_GT(face.z, coat.z);
        EXPECT_GT(face.y, coat.y);

        // The main cat's head collider (centre (-0.13, 0.05, 0), radius 0.2 on "Bip01 Head") covers
        // both eyes; the body collider (0, 0.05, 0.03), radius 0.25 on "Bip01 Spine1") lies below it.
        Vector3 headCollider = head->TransformPoint({-0.13f, 0.05f, 0.0f});
        EXPECT_LT(Distance(headCollider, right), 0.2f);
        EXPECT_LT(Distance(headCollider, left), 0.2f);
        Vector3 bodyCollider =
            FindDeep(&cat->transform(), "Bip01 Spine1")->TransformPoint({0.0f, 0.05f, 0.03f});
        // The body collider's centre must be more than 0.1 lower than the head's and within 0.01
        // of the cat's middle plane, x = 0.
        EXPECT_LT(bodyCollider.y, headCollider.y - 0.1f);
        EXPECT_LT(std::abs(bodyCollider.x), 0.01f);

        // Hats sit on top of the head, the eating effect at the mouth, the paw areas at the floor.
        EXPECT_GT(nub->position().y, face.y + 0.1f);
        Vector3 mouth = FindDeep(&cat->transform(), "Bone015")->position();
        // The mouth has to be below the eyes yet within 0.15 of their midpoint, which rules out a
        // bone that is merely somewhere lower on the body.
        EXPECT_LT(mouth.y, face.y);
        EXPECT_LT(Distance(mouth, face), 0.15f);
        for (const char* paw : {"Bip01 L Finger0", "Bip01 R Finger0"})
            EXPECT_LT(FindDeep(&cat->transform(), paw)->position().y, 0.08f) << paw;
    }
}

TEST_F(CatAssetsTest, ClipsLastAsLongAsTheMainCatWaits) {
    // Expected clip lengths in seconds, compared with a tolerance of 0.01. The keys are clip names
    // as the library looks them up, so the lower-case "eat" is deliberate spelling to keep.
    const std::map<std::string, float> lengths = {
        {"Stroke", 4.667f},   {"Stretch", 2.667f}, {"SitTail", 7.0f}, {"MeatLoaf", 6.667f},
        {"Grooming", 5.333f}, {"Lie", 6.667f},     {"eat", 8.5f}};
    auto controller = Engine::Resources::Load<Engine::AnimatorController>("Characters/Animators/CatType01");
    ASSERT_TRUE(controller);
    std::set<std::string> triggers, states;
    for (const auto& p : controller->parameters())
        if (p.type == Engine::AnimatorParameterType::Trigger) triggers.insert(p.name);
    for (const auto& s : controller->states()) states.insert(s.name);
    for (const char* t : {"Sit", "Lie", "Stroke", "Stretch", "SitTail", "MeatLoaf", "Grooming"})
        EXPECT_TRUE(triggers.count(t)) << t;
    // These two are checked as states, in lower case; "Lie" above is a trigger and a separate
    // name.
    EXPECT_TRUE(states.count("lie") && states.count("eat"));
    // The controller is loaded once, but the clips come from each model's own library, so every
    // fur must carry the full set at the right lengths.
    for (const auto& name : FurModels()) {
        Engine::GameObject* cat = Engine::Instantiate("Prefabs/Characters/" + name);
        ASSERT_TRUE(cat);
        auto* library = cat->GetComponent<Engine::AnimationLibrary>();
        ASSERT_TRUE(library) << name;
        for (const auto& [clip, seconds] : lengths) {
            auto found = library->Find(clip);
            ASSERT_TRUE(found) << name << " " << clip;
            EXPECT_NEAR(found->length(), seconds, 0.01f) << name << " " << clip;
        }
    }
}

TEST_F(CatAssetsTest, AccessoriesSitOnTheCoatOfEveryFur) {
    // Each placement row hangs its accessory on its bone at the row's position and rotation (the
    // recipe's steps); the accessory must then sit on the coat: close to it and mostly outside it.
    std::map<int, std::string> furs;
    // Coat meshes by model name, filled once so that the placement loop need not search for them.
    // The map holds bare pointers and keeps nothing alive: the meshes must stay loaded until that
    // loop ends.
    std::map<std::string, const Engine::Mesh*> parts;
    for (const auto& row : Table("cattributes_fur")) {
        furs[row["index"].get<int>()] = row["modeling"];
        Engine::GameObject* cat =
            Engine::Instantiate("Prefabs/Characters/" + row["modeling"].get<std::string>());
        ASSERT_TRUE(cat);
        parts[row["modeling"]] =
            cat->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->sharedMesh().get();
    }
    for (const auto& row : Table("accessory_info")) {
        SCOPED_TRACE(row.dump());
        // A fresh cat for each row keeps accessories from earlier rows off it. An index that no
        // fur row has makes at() throw and fails the test.
        Engine::GameObject* cat =
            Engine::Instantiate("Prefabs/Characters/" + furs.at(row["fer_index"].get<int>()));
        ASSERT_TRUE(cat);
        std::string boneName = row["bone"];
        // The nub is taken as a direct child of the head bone, the same relation the parts test
        // asserts; other bones are searched for by name in the whole cat.
        Engine::Transform* anchor = boneName == "Bip01 HeadNub"
                                        ? FindDeep(&cat->transform(), "Bip01 Head")->Find("Bip01 HeadNub")
                                        : FindDeep(&cat->transform(), boneName);
        ASSERT_TRUE(anchor);
        Engine::GameObject* acc =
            Engine::Instantiate("Prefabs/Accessory/" + row["modeling"].get<std::string>());
        ASSERT_TRUE(acc);
        // Parenting comes first, so the position, rotation and scale set next are relative to the
        // bone.
        acc->transform().SetParent(anchor, false);
        acc->transform().SetLocalPosition(
            {row["position_x"].get<float>(), row["position_y"].get<float>(), row["position_z"].get<float>()});
        acc->transform().SetLocalEulerAngles(
            {row["rotation_x"].get<float>(), row["rotation_y"].get<float>(), row["rotation_z"].get<float>()});
        acc->transform().SetLocalScale({1, 1, 1});
        // The search starts at the accessory, so it finds the accessory's own "body" and not the
        // cat's coat of the same name.
        Engine::Transform* part = FindDeep(&acc->transform(), "body");
        auto* filter = part ? part->gameObject()->GetComponent<Engine::MeshFilter>() : nullptr;
        ASSERT_TRUE(filter) << "the accessory's mesh part is named body";
        // Most of the accessory must lie outside the coat: a vertex is outside when it is on the
        // outer side of the nearest coat vertex (along that vertex's normal).
        const auto& coat = *parts.at(furs.at(row["fer_index"].get<int>()));
        const auto& verts = filter->sharedMesh()->vertices();
        int outside = 0, checked = 0;
        float closest = 1e9f;
        // Every third vertex is enough for a share and saves two thirds of the search through all
        // coat vertices.
        for (size_t i = 0; i < verts.size(); i += 3) {
            Vector3 p = filter->transform().TransformPoint(verts[i]);
            size_t nearest = 0;
            float best = 1e9f;
            for (size_t k = 0; k < coat.vertices().size(); ++k) {
                // Squared distances order the same way as real ones, so the root is taken only
                // once per sampled vertex, for the closest distance.
                float d = (coat.vertices()[k] - p).sqrMagnitude();
                if (d < best) best = d, nearest = k;
            }
            ++checked;
            // The dot product is the height above the nearest coat vertex along its normal. The
            // margin lets a vertex sink slightly: -0.003 still counts as outside, -0.005 does not.
            if (Vector3::Dot(p - coat.vertices()[nearest], coat.normals()[nearest]) > -0.004f) ++outside;
            closest = std::min(closest, std::sqrt(best));
        }
        // Integer arithmetic rounds the 60 percent limit down: 33 checked vertices give 198 / 10,
        // so 19 must be outside. A mesh without vertices would pass here with 0 of 0, but closest
        // would still be 1e9 and fail the next check.
        EXPECT_GE(outside, checked * 6 / 10) << outside << " of " << checked << " vertices outside the coat";
        EXPECT_LT(closest, 0.03f) << "the accessory floats away from the coat";
    }
}

TEST_F(CatAssetsTest, ACatWithTwoAccessoriesStaysNearTheTriangleBudget) {
    // The highest and second highest triangle counts among the accessory rows, in that order.
    size_t largestTwo[2] = {0, 0};
    for (const auto& row : Table("cattributes_accessory")) {
        Engine::GameObject* acc =
            Engine::Instantiate("Prefabs/Accessory/" + row["modeling"].get<std::string>());
        ASSERT_TRUE(acc);
        size_t tris = 0;
        for (auto* f : acc->GetComponentsInChildren<Engine::MeshFilter>())
            tris += f->sharedMesh()->triangleCount();
        // The swap pushes the old maximum into tris, so the next line can offer it for second
        // place. Counts of 300, 500 and 400 give {300, 0}, {500, 300} and {500, 400}. A tie with
        // the maximum lands in second place.
        if (tris > largestTwo[0]) std::swap(tris, largestTwo[0]);
        if (tris > largestTwo[1]) largestTwo[1] = tris;
    }
    for (const auto& name : FurModels()) {
        Engine::GameObject* cat = Engine::Instantiate("Prefabs/Characters/" + name);
        ASSERT_TRUE(cat);
        // Starts from the heaviest pair, so any other pair on this fur is covered too. With
        // accessories of 500 and 400 triangles, 9600 of the 10500 are left for the skinned parts
        // of the cat.
        size_t tris = largestTwo[0] + largestTwo[1];
        for (auto* r : cat->GetComponentsInChildren<Engine::SkinnedMeshRenderer>())
            tris += r->sharedMesh()->triangleCount();
        EXPECT_LE(tris, 10500u) << name;
    }
}

}  // namespace
