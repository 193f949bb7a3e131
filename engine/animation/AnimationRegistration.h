#pragma once

namespace Engine {

// Makes the animation library usable from templates and Resources: registers the Animator and
// AnimationLibrary components and the ".controller.json" loader. Call once at start-up (safe to call
// again); a static library would otherwise drop the registrations nothing references.
class AnimationRegistration {
public:
    static void RegisterAll();
};

}  // namespace Engine
