/*
 * Gives character tests a fresh engine world for each test, plus short helpers to step frames,
 * read the content tables and fetch materials and textures. SetUp clears the world and the
 * managers, points the resource loader at the shipped files, registers types and then asks for the
 * resource manager. TearDown clears the same state again, because the managers are shared across
 * the process and would carry data into the next test. A derived fixture that overrides SetUp must
 * call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Debug.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/model/ModelRegistration.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/character/CharacterModel.h"
#include "game/effect/EffectManager.h"
#include "game/gamedata/PlayerManager.h"
#include "game/image/CatPresentation.h"
#include "game/interface/InterfaceManager.h"
#include "game/resource/ResourceManager.h"
#include "game/sound/SoundManager.h"
#include "tests/support/TestPaths.h"

namespace Pawmark::Testing {

// A world on the shipped resources with the content tables loaded and the cat models, shader and
// components registered; every manager is forgotten around each test.
class CharacterTestWorld : public ::testing::Test {
protected:
    // The length of one frame as handed to the world; Step(3) runs three frames of 0.1 each.
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        Engine::Debug::SetQuiet(true);
        Engine::World::Reset();
        ResetManagers();
        Engine::Application::SetRunning(true);
        // The root must be set before the resource manager is first asked for below, as its tables
        // come from there.
        Engine::Resources::SetRoot(ShippedRoot().string());
        Engine::ModelRegistration::RegisterAll();
        Engine::ParticleRegistration::RegisterAll();
        Image::CatPresentation::Register();
        // Tables() dereferences the instance without a check, so a missing one has to fail here.
        ASSERT_NE(Resource::ResourceManager::Instance(), nullptr);
    }
    void TearDown() override {
        Engine::World::Reset();
        ResetManagers();
    }

    // A manager that tests start to use needs its own line here, or its state would last from one
    // test to the next.
    static void ResetManagers() {
        Resource::ResourceManager::ResetInstanceState();
        GameData::PlayerManager::ResetInstanceState();
        Effect::EffectManager::ResetInstanceState();
        Interface::InterfaceManager::ResetInstanceState();
        Sound::SoundManager::ResetInstanceState();
    }

    static std::filesystem::path ShippedRoot() {
        return std::filesystem::path(PawmarkTest::TestPaths::ResourceRoot());
    }

    static void Step(int frames = 1) { Engine::World::StepFrames(frames, kFrame); }

    // Valid once SetUp has passed; do not keep the reference past ResetManagers.
    static const Resource::ResourceManager& Tables() { return *Resource::ResourceManager::Instance(); }

    // The material of the named skinned part of the model, or null.
    static std::shared_ptr<Engine::Material> PartMaterial(const Components::CharacterModel& model,
                                                          const std::string& part) {
        Engine::SkinnedMeshRenderer* renderer = model.FindSkinnedPart(part);
        return renderer ? renderer->sharedMaterial() : nullptr;
    }
    // Loads by resource path. Tests compare the result with a material's texture as pointers,
    // which relies on a path giving the same object on each load.
    static std::shared_ptr<Engine::Texture> Texture(const std::string& path) {
        return Engine::Resources::Load<Engine::Texture2D>(path);
    }
};

}  // namespace Pawmark::Testing
