/*
 * Turns the live particles into one mesh of camera-facing quads. OnWillRenderObject passes the
 * camera's axes to BuildMesh, which finds the particle system, settles the material, orders the
 * particles and replaces the whole content of the mesh; meshToDraw and localToWorldMatrix then
 * hand out the result. The single mesh is shared by all cameras and holds the quads of the latest
 * BuildMesh, so each camera has to draw before the next one rebuilds it.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Mathf.h"
#include "engine/particles/ParticleShaders.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Engine::Detail {

// The blend of a particle renderer by name ("Additive", "Alpha") or number.
template <>
struct FieldCodec<BlendMode> {
    static std::string Kind() { return "blend (Additive, Alpha)"; }
    // `out` is written only on a match, so a failed read leaves the field's earlier value in
    // place.
    static bool Read(const JsonValue& v, BlendMode& out, const FieldContext*, std::string& error) {
        if (v.IsString() && v.AsString() == "Additive")
            out = BlendMode::Additive;
        else if (v.IsString() && (v.AsString() == "Alpha" || v.AsString() == "AlphaBlended"))
            out = BlendMode::Alpha;
        else {
            error = "expected \"Additive\" or \"Alpha\"";
            return false;
        }
        return true;
    }
    // "AlphaBlended" is accepted when reading but comes back as "Alpha" when written.
    static JsonValue Write(const BlendMode& v) {
        return JsonValue(v == BlendMode::Additive ? "Additive" : "Alpha");
    }
};

}  // namespace Engine::Detail

namespace Engine {

void ParticleSystemRenderer::RegisterMembers(TypeInfo<ParticleSystemRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("blend", &ParticleSystemRenderer::blend).Field("texture", &ParticleSystemRenderer::texture);
}

void ParticleSystemRenderer::Awake() {
    _mesh->SetName("Particles");
    _mesh->MarkDynamic();
    EnsureMaterial();
}

// The base copy runs first because the check below reads this object's own sharedMaterial. Without
// the marking, EnsureMaterial would take the copied material for one set from outside and ignore
// later changes of `blend`.
void ParticleSystemRenderer::CloneFrom(const Component& original) {
    Renderer::CloneFrom(original);
    // A copy of the made-up material is still a made-up one: it follows the copy's blend.
    const auto& source = static_cast<const ParticleSystemRenderer&>(original);
    if (source._defaultMaterial && source.sharedMaterial() == source._defaultMaterial)
        _defaultMaterial = sharedMaterial();
}

// Runs in Awake and again in every BuildMesh, which is how a change of `blend` or `texture` at run
// time reaches the screen. When nothing has changed it creates nothing.
void ParticleSystemRenderer::EnsureMaterial() {
    // A material from the template or code stays; the one made here follows blend and texture.
    const auto current = sharedMaterial();
    if (current && current != _defaultMaterial) return;
    ParticleShaders::RegisterAll();
    auto shader =
        Shader::Find(blend == BlendMode::Alpha ? ParticleShaders::kAlphaBlended : ParticleShaders::kAdditive);
    // With no shader found, the renderer keeps the material it had, if any.
    if (!shader) return;
    if (current && current->shader() == shader && current->mainTexture() == texture) return;
    // A new material is made instead of editing the old one, so anything else still holding the
    // old pointer keeps its look. Going from Additive to Alpha, for example, fails the shader
    // comparison above once and builds one material.
    _defaultMaterial = std::make_shared<Material>(shader);
    _defaultMaterial->SetName(shader->name());
    if (texture) _defaultMaterial->SetMainTexture(texture);
    SetSharedMaterial(_defaultMaterial);
}

std::shared_ptr<Mesh> ParticleSystemRenderer::meshToDraw() const {
    return _mesh->vertices().empty() ? nullptr : _mesh;
}

// BuildMesh has already applied the object's matrix to local particles, so returning it here would
// apply it twice.
Matrix4x4 ParticleSystemRenderer::localToWorldMatrix() const {
    return Matrix4x4::identity();
}

void ParticleSystemRenderer::OnWillRenderObject(const Camera& camera) {
    const Transform& view = camera.transform();
    BuildMesh(view.right(), view.up(), view.forward());
}

void ParticleSystemRenderer::BuildMesh(Vector3 viewRight, Vector3 viewUp, Vector3 viewForward) {
    // The cached pointer is looked up again when it is empty, belongs to another object or is
    // destroyed. If no system is found, the mesh ends up empty.
    if (!_system || _system->gameObject() != gameObject() || _system->IsDestroyed())
        _system = GetComponent<ParticleSystem>();
    // Must come before the sorting below, which depends on the material's shader.
    EnsureMaterial();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<uint32_t> triangles;
    if (_system) {
        const auto& particles = _system->particles();
        vertices.reserve(particles.size() * 4);
        uv.reserve(particles.size() * 4);
        colors.reserve(particles.size() * 4);
        triangles.reserve(particles.size() * 6);
        const bool local = _system->simulationSpace == ParticleSystemSimulationSpace::Local;
        const Matrix4x4 toWorld = transform().localToWorldMatrix();
        // At least one tile each way, since both counts are used as divisors below.
        const int tilesX = std::max(_system->textureSheetTilesX, 1);
        const int tilesY = std::max(_system->textureSheetTilesY, 1);
        const bool sheet = _system->textureSheetAnimation && tilesX * tilesY > 1;
        // Only the centre goes through the object's matrix; the object's scale and rotation do not
        // change the size or roll of a quad.
        auto worldCenter = [&](const Particle& p) {
            return local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        };
        // Indices are sorted because the particle list belongs to the system and is read-only
        // here.
        _order.resize(particles.size());
        for (uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
        const auto material = sharedMaterial();
        // Read from the material in use, not from `blend`, because a material set from outside may
        // blend differently.
        const bool blended = material && material->shader() && !material->shader()->passes().empty() &&
                             material->shader()->passes()[0].blend == BlendMode::Alpha;
        if (blended && viewForward.sqrMagnitude() > 0.0f) {
            // Alpha blending needs the farthest drawn first; additive light adds up in any order.
            std::vector<float> depth(particles.size());
            // The camera's position is left out: it would shift every depth by the same amount and
            // not change the order. Looking along +z, particles at z 2 and 7 get depths 2 and 7,
            // and the one at 7 is drawn first.
            for (size_t i = 0; i < particles.size(); ++i)
                depth[i] = Vector3::Dot(worldCenter(particles[i]), viewForward);
            // A stable sort keeps particles of equal depth in the system's order.
            std::stable_sort(_order.begin(), _order.end(),
                             [&](uint32_t a, uint32_t b) { return depth[a] > depth[b]; });
        }
        for (const uint32_t index : _order) {
            const Particle& p = particles[index];
            const Vector3 center = worldCenter(p);
            const float half = 0.5f * p.size;
            const float c = std::cos(p.rotation * Mathf::Deg2Rad), s = std::sin(p.rotation * Mathf::Deg2Rad);
            // The quad turns clockwise on screen for a positive rotation.
            const Vector3 right = (viewRight * c - viewUp * s) * half;
            // At 90 degrees c is 0 and s is 1, so `up` points along viewRight and `right` along
            // minus viewUp: the top of the quad has turned to the right.
            const Vector3 up = (viewUp * c + viewRight * s) * half;
            float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
            if (sheet) {
                // Frames run from the top left tile, row by row; texture rows start at the bottom.
                const int frame = _system->TextureSheetFrame(p);
                const int col = frame % tilesX, row = frame / tilesX;
                // With 4 by 2 tiles, frame 5 is column 1, row 1: u runs from 0.25 to 0.5 and v
                // from 0 to 0.5, the lower half of the texture.
                u0 = static_cast<float>(col) / static_cast<float>(tilesX);
                u1 = static_cast<float>(col + 1) / static_cast<float>(tilesX);
                v1 = 1.0f - static_cast<float>(row) / static_cast<float>(tilesY);
                v0 = 1.0f - static_cast<float>(row + 1) / static_cast<float>(tilesY);
            }
            const auto base = static_cast<uint32_t>(vertices.size());
            vertices.push_back(center - right - up);
            vertices.push_back(center + right - up);
            vertices.push_back(center + right + up);
            vertices.push_back(center - right + up);
            // Same corner order as the vertices above: bottom left, bottom right, top right, top
            // left.
            uv.insert(uv.end(), {Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1), Vector2(u0, v1)});
            const Color32 color(p.color);
            colors.insert(colors.end(), 4, color);
            // Two triangles share the diagonal from the first to the third corner; with base 4
            // they are 4, 5, 6 and 4, 6, 7.
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    // Also reached with empty arrays, so quads of dead particles or a lost system do not linger.
    // Vertices go in before the triangles that index them.
    _mesh->Clear();
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetUV(std::move(uv));
    _mesh->SetColors(std::move(colors));
    _mesh->SetTriangles(std::move(triangles), 0);
    _mesh->RecalculateBounds();
}

}  // namespace Engine

ENGINE_REGISTER_COMPONENT(Engine::ParticleSystemRenderer)
