/*
 * Registers both component types, then the particle shaders, so one start-up call covers what
 * templates and particle materials look up by name.
 */
#include "engine/particles/ParticleRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/particles/ParticleShaders.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace Engine {

void ParticleRegistration::RegisterAll() {
    RegisterComponent<ParticleSystem>();
    RegisterComponent<ParticleSystemRenderer>();
    ParticleShaders::RegisterAll();
}

}  // namespace Engine
