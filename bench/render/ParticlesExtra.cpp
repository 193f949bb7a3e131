// The reference frame's particles: 50 soft additive sparkles around the model, a looping effect at
// its cap, their camera-facing quads rebuilt and streamed every frame as in the game.

#include <cmath>
#include <memory>

#include "bench/render/ReferenceFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleRegistration.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace Engine;

// A white disc whose alpha falls off towards the rim.
std::shared_ptr<Texture2D> SoftDot() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float a = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            texture->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(a * a * 255)));
        }
    texture->Apply();
    return texture;
}

const bool added = RenderBench::ReferenceFrame::AddExtra("particles", [] {
    ParticleRegistration::RegisterAll();
    auto* object = GameObject::Create("Sparkles");
    object->transform().SetPosition({0, 0.2f, -0.6f});
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 1;
    ps->looping = true;
    ps->duration = 2.0f;
    ps->maxParticles = 50;
    ps->rateOverTime = 40.0f;
    ps->startLifetime = 1000.0f;  // held at the cap, so every timed frame draws exactly 50
    ps->startSpeed = 0.0f;
    ps->startSize = MinMaxFloat(0.2f, 0.45f);
    ps->startRotation = MinMaxFloat(0.0f, 360.0f);
    ps->startColor = MinMaxColor(Color(1.0f, 0.85f, 0.5f, 0.8f), Color(1.0f, 0.6f, 0.7f, 0.8f));
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->shapeRadius = 1.4f;
    ps->Simulate(2.0f);
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    renderer->blend = BlendMode::Additive;
    renderer->texture = SoftDot();
});

}  // namespace
