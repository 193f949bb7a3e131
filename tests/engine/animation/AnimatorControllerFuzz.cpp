// libFuzzer target for the animator controller reader: any text gives no controller or one that an
// Animator can play (every trigger, bool, int and float set, several frames evaluated) without
// leaving its states.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/animation/AnimationClipSet.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Text that gives no controller ends the run early. An accepted one is played on a one-bone rig,
// and abort reports a broken promise to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Debug::SetQuiet(true);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto controller = Engine::AnimatorController::FromText(text, "fuzz.controller");
    if (!controller) return 0;
    // A controller that was accepted must have at least one state and a default index inside the
    // list.
    if (controller->states().empty() || controller->defaultState() < 0 ||
        static_cast<size_t>(controller->defaultState()) >= controller->states().size())
        std::abort();

    // Only "Idle" exists as a clip, so states naming another clip are played without one.
    auto clip = std::make_shared<Engine::AnimationClip>("Idle");
    auto& curve = clip->AddBone("Body").position;
    curve.times = {0.0f, 1.0f};
    curve.values = {Engine::Vector3::zero(), Engine::Vector3::one()};
    auto* root = Engine::GameObject::Create("Root");
    Engine::GameObject::Create("Body", root);
    root->AddComponent<Engine::AnimationLibrary>()->SetClips(std::make_shared<Engine::AnimationClipSet>(
        std::vector<std::shared_ptr<Engine::AnimationClip>>{clip}));
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // The values change from frame to frame so that conditions can turn true and false again:
    // bools alternate starting with true, ints run from -3 to 4 and floats from -1.0 to 2.5.
    for (int frame = 0; frame < 8; ++frame) {
        for (const auto& p : controller->parameters()) {
            switch (p.type) {
                case Engine::AnimatorParameterType::Trigger:
                    animator->SetTrigger(p.name);
                    break;
                case Engine::AnimatorParameterType::Bool:
                    animator->SetBool(p.name, frame % 2 == 0);
                    break;
                case Engine::AnimatorParameterType::Int:
                    animator->SetInteger(p.name, frame - 3);
                    break;
                case Engine::AnimatorParameterType::Float:
                    animator->SetFloat(p.name, 0.5f * frame - 1.0f);
                    break;
            }
        }
        // Eight steps of 0.3 s make 2.4 s, more than two lengths of the one-second clip, so exit
        // times and wrapping can come into play.
        animator->Evaluate(0.3f);
        if (controller->FindState(animator->currentStateName()) < 0) std::abort();
    }
    // libFuzzer calls this function repeatedly in one process, so the world is reset before the
    // next input.
    Engine::World::Reset();
    return 0;
}
