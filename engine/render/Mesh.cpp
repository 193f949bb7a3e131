/*
 * Holds the vertex channels and one index list per submesh, and builds a few basic shapes from
 * them. Setters move a whole list in and call Touch, which tells a backend that its copy is stale.
 * List lengths and indices are not checked against each other on the way in, so the normal
 * calculation tests indices itself. The shape builders fill local lists first and then go through
 * the same setters.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// A box given earlier through SetBounds is overwritten here, so a custom box has to be set after
// the vertices.
void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    RecalculateBounds();  // so that culling never drops a mesh whose bounds nobody computed
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    Replace(_normals, std::move(n));
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    Replace(_uv, std::move(uv));
}
void Mesh::SetUV2(std::vector<Vector2> uv) {
    Replace(_uv2, std::move(uv));
}
void Mesh::SetColors(std::vector<Color32> c) {
    Replace(_colors, std::move(c));
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    Replace(_boneWeights, std::move(w));
}
void Mesh::SetBindposes(std::vector<Matrix4x4> b) {
    Replace(_bindposes, std::move(b));
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count becomes 0. Shrinking drops the index lists at the end; growing adds empty
    // ones, which RenderList::Build skips.
    _submeshes.resize(static_cast<size_t>(std::max(0, count)));
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    // One static empty list, so the reference returned for a bad index stays valid.
    static const std::vector<uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return _submeshes[static_cast<size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
    if (submesh < 0) return;
    // Setting submesh 2 on an empty mesh creates 0 and 1 as empty lists.
    if (submesh >= subMeshCount()) _submeshes.resize(static_cast<size_t>(submesh) + 1);
    _submeshes[static_cast<size_t>(submesh)] = std::move(triangles);
    Touch();
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    // Divides per submesh, so leftover indices never combine across lists: sizes 4 and 5 give 1 +
    // 1 = 2 triangles, not 3.
    for (const auto& s : _submeshes) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::zero());
    for (const auto& s : _submeshes) {
        // Written as i + 2 < size because size - 2 would wrap around for an unsigned size below 2.
        // One or two leftover indices are ignored.
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
            // Area-weighted face normal; clockwise front faces in this left-handed space.
            Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            normals[a] = normals[a] + n;
            normals[b] = normals[b] + n;
            normals[c] = normals[c] + n;
        }
    }
    for (auto& n : normals) {
        float m = n.magnitude();
        // Vertices that no valid triangle uses, or whose face normals cancel out, have no
        // direction to normalize and get up instead of a division by zero.
        n = m > 1e-12f ? n / m : Vector3::up();
    }
    _normals = std::move(normals);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starts from a real vertex, not zero, so a mesh far from the origin does not get a box
    // stretched to include it.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    _bounds = Bounds::MinMax(lo, hi);
}

// The name and the dynamic flag survive.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _uv2.clear();
    _colors.clear();
    _boneWeights.clear();
    _bindposes.clear();
    _submeshes.clear();
    _bounds = {};
    Touch();
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    float hw = width * 0.5f, hh = height * 0.5f;
    m->SetName("Quad");
    m->SetVertices({{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}});
    m->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    m->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Seen from -z (a camera looking along +z), clockwise.
    m->SetTriangles({0, 2, 1, 0, 3, 2});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateCube(float size) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Cube");
    float h = size * 0.5f;
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    // Each face: its normal and two axes (right, up) as seen from outside.
    const Vector3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    // Faces share no vertices, so each corner keeps its own flat normal and UV: 24 vertices and 36
    // indices in all. The second face has base 4 and gets triangles 4, 6, 5 and 4, 7, 6.
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(v.size());
        Vector3 c = f[0] * h, r = f[1] * h, u = f[2] * h;
        v.insert(v.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
        n.insert(n.end(), 4, f[0]);
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(tri));
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->SetName("Sphere");
    // Clamped before the loops because both values are divisors there.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tri;
    const float pi = 3.14159265358979f;
    for (int r = 0; r <= rings; ++r) {
        float phi = pi * static_cast<float>(r) / rings;  // 0 at the bottom pole
        // Runs to segments inclusive: the last column repeats the first one's positions but has u
        // = 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * pi * static_cast<float>(s) / segments;
            Vector3 dir(-std::sin(phi) * std::cos(theta), -std::cos(phi), -std::sin(phi) * std::sin(theta));
            v.push_back(dir * radius);
            n.push_back(dir);
            uv.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // With 24 segments the stride is 25, so r = 1, s = 2 gives a = 27, b = 28, c = 52, d =
            // 53. In the rows at the poles one triangle of each cell collapses to practically no
            // area.
            uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            tri.insert(tri.end(), {a, d, b, a, c, d});
        }
    }
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(tri));
    m->RecalculateBounds();
    return m;
}

}  // namespace Engine
