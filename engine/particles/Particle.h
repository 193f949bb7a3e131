#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

// One live particle. Position and velocity are in the system's local space or in world space,
// as its simulation space says.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    // Degrees about the view axis.
    float rotation = 0.0f;
    Color startColor = Color::white();
    // First texture sheet frame (0 unless the sheet starts at a random frame).
    float startFrame = 0.0f;
    // What the over-lifetime settings made of the start values at the last step.
    float size = 1.0f;
    Color color = Color::white();

    // 0 when born, 1 at death.
    float normalizedAge() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

}  // namespace Engine
