#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Material;
class ParticleSystem;
class Texture2D;

// Draws the particles of the ParticleSystem on its object as quads facing the camera, rebuilt in
// OnWillRenderObject for every camera that draws it (vertices in world space). Without a material
// from the template it uses one of its own from "Particles/Additive" or "Particles/Alpha Blended"
// (as `blend` says, also when changed later) with `texture` as its _MainTex; the vertex colour is
// the particle's colour.
// Texture sheet frames pick the tile of the particle's current frame.
class ParticleSystemRenderer : public Renderer {
public:
    static void RegisterMembers(TypeInfo<ParticleSystemRenderer>& t);

    // Alpha or Additive; used when the renderer has no material of its own.
    BlendMode blend = BlendMode::Additive;
    std::shared_ptr<Texture2D> texture;

    std::shared_ptr<Mesh> meshToDraw() const override;
    Matrix4x4 localToWorldMatrix() const override;
    void OnWillRenderObject(const Camera& camera) override;

    // Builds the quads facing a camera whose right and up are given (what OnWillRenderObject does;
    // tests and tools call it without a camera). With an alpha-blended material and a view
    // direction, the quads are ordered back to front along it so nearer particles cover farther.
    void BuildMesh(Vector3 viewRight, Vector3 viewUp, Vector3 viewForward = Vector3::zero());

protected:
    void Awake() override;
    void CloneFrom(const Component& original) override;

private:
    void EnsureMaterial();

    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
    std::shared_ptr<Material> _defaultMaterial;
    std::vector<uint32_t> _order;  // particle indices in drawing order
    ParticleSystem* _system = nullptr;
};

}  // namespace Engine
