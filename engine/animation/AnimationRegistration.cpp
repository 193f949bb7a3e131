/*
 * Runs the registrations in the initialiser of a function-local static, so later calls, even from
 * several threads at once, register nothing a second time.
 */
#include "engine/animation/AnimationRegistration.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace Engine {

void AnimationRegistration::RegisterAll() {
    static const bool registered = [] {
        RegisterComponent<Animator>();
        RegisterComponent<AnimationLibrary>();
        AnimatorController::RegisterResourceLoader();
        return true;
    }();
    (void)registered;
}

}  // namespace Engine
