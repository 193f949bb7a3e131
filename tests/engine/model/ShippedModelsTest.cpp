/*
 * Loads the project's real model files through the engine's importer and checks that what comes
 * out can be drawn and animated. The fixture swaps the global resource root for the project's own
 * and puts the old one back afterwards. Both tests walk the folders on disk, turn a file name into
 * a resource path and instantiate it. They clear the fixture's shared error list before each load,
 * so a logged problem is blamed on the model that caused it.
 */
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
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/core/EngineTestFixture.h"
#include "tests/support/TestPaths.h"

namespace {

// The game's own models and their controller, from the project's resource root: every cat model
// imports without a logged problem, is skinned, and carries every clip the controller names.
class ShippedModelsTest : public EngineTest::EngineFixture {
protected:
    void SetUp() override {
        // Read before the base set-up runs, so the value kept is the one in force before this
        // fixture touched anything.
        _previousRoot = Engine::Resources::Root();
        EngineFixture::SetUp();
        // Set after the base set-up, so the project's root is the one the test body sees.
        Engine::Resources::SetRoot(PawmarkTest::TestPaths::ResourceRoot());
        Engine::ModelRegistration::RegisterAll();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Restored last, so nothing in the base tear-down can replace the value that the next test
        // starts with.
        Engine::Resources::SetRoot(_previousRoot);
    }

private:
    std::string _previousRoot;
};

TEST_F(ShippedModelsTest, CatModelsImportAndPlayTheirController) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Engine::Resources::Root()) / "Prefabs/Characters";
    // Checked before the controller is loaded, so a checkout without the folder skips instead of
    // failing on the controller.
    if (!fs::exists(folder)) GTEST_SKIP() << "no cat models yet";
    auto controller = Engine::Resources::Load<Engine::AnimatorController>("Characters/Animators/CatType01");
    ASSERT_TRUE(controller);
    int models = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        ++models;
        // Resource paths are relative to the root and carry no extension:
        // Prefabs/Characters/Tabby.glb becomes "Prefabs/Characters/Tabby".
        std::string path = "Prefabs/Characters/" + entry.path().stem().string();
        errors.clear();
        Engine::GameObject* cat = Engine::Instantiate(path);
        ASSERT_TRUE(cat) << path;
        // The streamed message is evaluated only when the check fails, which is when the list has
        // a front element.
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
        auto skinned = cat->GetComponentsInChildren<Engine::SkinnedMeshRenderer>();
        ASSERT_FALSE(skinned.empty()) << path;
        for (auto* r : skinned) {
            EXPECT_GT(r->sharedMesh()->triangleCount(), 0u) << path;
            // Bones and bind poses are matched by index when skinning, so the two lists need the
            // same length.
            EXPECT_EQ(r->bones().size(), r->sharedMesh()->bindposes().size()) << path;
            for (const auto& bone : r->bones()) EXPECT_TRUE(bone.Get()) << path;
        }
        auto* library = cat->GetComponent<Engine::AnimationLibrary>();
        ASSERT_TRUE(library) << path;
        for (const auto& state : controller->states()) {
            // A state without a clip, or one that names a separate clip source, is not looked up
            // in the model's library.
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
        // The list was last cleared before instantiation, so this covers the playing of the states
        // as well.
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
    }
    // An existing folder without a .glb file fails here, while a missing folder skips.
    EXPECT_GT(models, 0);
}

// Every model the game ships (cats, accessories, the room) instantiates without a logged problem,
// with something to draw in every mesh part and a material for it.
TEST_F(ShippedModelsTest, EveryShippedModelInstantiatesCleanly) {
    namespace fs = std::filesystem;
    fs::path root(Engine::Resources::Root());
    int models = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".glb" && ext != ".gltf") continue;
        ++models;
        // replace_extension() without an argument drops the extension, and generic_string() gives
        // forward slashes on Windows too.
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        errors.clear();
        Engine::GameObject* model = Engine::Instantiate(path);
        ASSERT_TRUE(model) << path;
        EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
        auto renderers = model->GetComponentsInChildren<Engine::Renderer>();
        EXPECT_FALSE(renderers.empty()) << path;
        for (auto* r : renderers) {
            ASSERT_TRUE(r->meshToDraw()) << path;
            EXPECT_GT(r->meshToDraw()->triangleCount(), 0u) << path;
            EXPECT_FALSE(r->sharedMaterials().empty()) << path;
            for (const auto& m : r->sharedMaterials()) EXPECT_TRUE(m) << path;
        }
        // Destroyed before the next file, so the models do not pile up in the world during the
        // walk.
        Engine::GameObject::Destroy(model);
    }
    if (models == 0) GTEST_SKIP() << "no models shipped yet";
}

}  // namespace
