/*
 * Builds the clips and the animated object tree that the animation tests run on. SetUp prepares
 * the world and registers the animation types; a test then calls MakeRig with controller JSON to
 * get an Animator, and reads the result of playback from the body object. Tests that need only a
 * clip can use LineClip without a rig.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineTestFixture.h"

namespace AnimationTest {

// A clean world with the animation library registered, and a small rig: "Cat" holding an
// AnimationLibrary and an Animator, with a child "Body" that three clips move:
//   Idle (loops, 1 s): Body x 0 -> 1;   Walk (loops, 2 s): Body y 0 -> 2;
//   Jump (once, 0.5 s): Body scale 1 -> 2.
class AnimationFixture : public EngineTest::EngineFixture {
protected:
    // The base fixture goes first, so registration happens in the world it has prepared.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AnimationRegistration::RegisterAll();
    }

    static std::shared_ptr<Engine::AnimationClip> LineClip(const std::string& name, float length,
                                                           Engine::Vector3 to, bool loop) {
        auto clip = std::make_shared<Engine::AnimationClip>(name);
        clip->SetLooping(loop);
        // A reference into the clip, so the keys set below land in the clip itself.
        auto& curve = clip->AddBone("Body").position;
        curve.times = {0.0f, length};
        curve.values = {Engine::Vector3::zero(), to};
        return clip;
    }

    Engine::Animator* MakeRig(const std::string& controllerJson) {
        auto set = std::make_shared<Engine::AnimationClipSet>();
        set->Add(LineClip("Idle", 1.0f, {1, 0, 0}, true));
        set->Add(LineClip("Walk", 2.0f, {0, 2, 0}, true));
        // LineClip fills only a position curve, so this scale clip is built by hand.
        auto jump = std::make_shared<Engine::AnimationClip>("Jump");
        auto& scale = jump->AddBone("Body").scale;
        scale.times = {0.0f, 0.5f};
        scale.values = {Engine::Vector3::one(), {2, 2, 2}};
        set->Add(jump);

        cat = Engine::GameObject::Create("Cat");
        body = Engine::GameObject::Create("Body", cat);
        cat->AddComponent<Engine::AnimationLibrary>()->SetClips(set);
        auto* animator = cat->AddComponent<Engine::Animator>();
        controller = Engine::AnimatorController::FromText(controllerJson, "test.controller");
        animator->SetRuntimeAnimatorController(controller);
        return animator;
    }

    // Call MakeRig first: body is null until then.
    Engine::Vector3 BodyPosition() const { return body->transform().localPosition(); }

    Engine::GameObject* cat = nullptr;
    Engine::GameObject* body = nullptr;
    // Kept so that a test can inspect the same controller the animator plays.
    std::shared_ptr<Engine::AnimatorController> controller;
};

}  // namespace AnimationTest
