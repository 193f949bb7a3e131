#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/ModelRegistration.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace {

// The game's own models and their controller, from the project's resource root: every cat model
// imports without a logged problem, is skinned, and carries every clip the controller names.
class ShippedModelsTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        _previousRoot = Engine::Resources::Root();
        EngineFixture::SetUp();
        const char* root = std::getenv("PAWMARK_RESOURCE_ROOT");
        if (!root) GTEST_SKIP() << "PAWMARK_RESOURCE_ROOT is not set";
        Engine::Resources::SetRoot(root);
        Engine::ModelRegistration::RegisterAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Resources::SetRoot(_previousRoot);
    }

private:
    std::string _previousRoot;
};

TEST_F(ShippedModelsTest, CatModelsImportAndPlayTheirController) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Engine::Resources::Root()) / "Prefabs/Characters";
    if (!fs::exists(folder)) GTEST_SKIP() << "no cat models yet";
    auto controller = Engine::Resources::Load<Engine::AnimatorController>("Characters/Animators/CatType01");
    ASSERT_TRUE(controller);
    int models = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        ++models;
        std::string path = "Prefabs/Characters/" + entry.path().stem().string();
        errors.clear();
        Engine::GameObject* cat = Engine::Instantiate(path);
        ASSERT_TRUE(cat) << path;
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
        auto skinned = cat->GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
        ASSERT_FALSE(skinned.empty()) << path;
        for (auto* r : skinned) {
            EXPECT_GT(r->sharedMesh()->triangleCount(), 0u) << path;
            EXPECT_EQ(r->bones().size(), r->sharedMesh()->bindposes().size()) << path;
            for (const auto& bone : r->bones()) EXPECT_TRUE(bone.Get()) << path;
        }
        auto* library = cat->GetComponent<Engine::AnimationLibrary>();
        ASSERT_TRUE(library) << path;
        for (const auto& state : controller->states()) {
            if (!state.clip.empty() && state.clipSource.empty()) {
                EXPECT_TRUE(library->Find(state.clip)) << path << " lacks the clip " << state.clip;
            }
        }

        // Every state plays and poses without a logged problem.
        auto* animator = cat->AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        for (const auto& state : controller->states()) {
            animator->Play(state.name);
            animator->Evaluate(0.5f);
            EXPECT_EQ(animator->currentStateName(), state.name) << path;
        }
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
    }
    EXPECT_GT(models, 0);
}

TEST_F(ShippedModelsTest, AccessoriesImportAsRigidMeshes) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Engine::Resources::Root()) / "Prefabs/Accessory";
    if (!fs::exists(folder)) GTEST_SKIP() << "no accessories yet";
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        std::string path = "Prefabs/Accessory/" + entry.path().stem().string();
        errors.clear();
        Engine::GameObject* accessory = Engine::Instantiate(path);
        ASSERT_TRUE(accessory) << path;
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
        auto filters = accessory->GetComponentsInChildren<Engine::MeshFilter>();
        ASSERT_FALSE(filters.empty()) << path;
        for (auto* f : filters) {
            EXPECT_GT(f->sharedMesh()->triangleCount(), 0u) << path;
            auto* renderer = f->GetComponent<Engine::MeshRenderer>();
            ASSERT_TRUE(renderer) << path;
            EXPECT_TRUE(renderer->sharedMaterial()) << path;
        }
    }
}

}  // namespace
