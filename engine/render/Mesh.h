#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/BoneWeight.h"
#include "engine/render/Bounds.h"
#include "engine/render/RenderAsset.h"

namespace Engine {

// Triangles in one vertex list split into submeshes (one material each). Attribute lists other than
// vertices are optional: empty, or one entry per vertex (a list of another length is not drawn and
// is logged at upload). Every setter bumps version() so the GPU copy refreshes.
class Mesh : public RenderAsset {
public:
    Mesh() = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    // Also recomputes the bounds.
    void SetVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> n);
    const std::vector<Vector2>& uv() const { return _uv; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return _uv2; }
    void SetUV2(std::vector<Vector2> uv);
    const std::vector<Color32>& colors() const { return _colors; }
    void SetColors(std::vector<Color32> c);
    const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    void SetBoneWeights(std::vector<BoneWeight> w);
    // Inverse bind matrices: mesh space to each bone's space at bind time.
    const std::vector<Matrix4x4>& bindposes() const { return _bindposes; }
    void SetBindposes(std::vector<Matrix4x4> b);

    int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
    void SetSubMeshCount(int count);
    // Index triples into vertices(); indices out of range make the submesh undrawable (logged).
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    void SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
    // Every submesh's index count added up, divided by 3.
    size_t triangleCount() const;

    void RecalculateNormals();
    void RecalculateBounds();
    // Object-space box of the vertices; cameras skip rigid meshes whose box they cannot see.
    Bounds bounds() const { return _bounds; }
    void SetBounds(Bounds b) { _bounds = b; }

    // Hint that the mesh changes every frame (particles): the backend streams it.
    bool isDynamic() const { return _dynamic; }
    void MarkDynamic() { _dynamic = true; }
    // Empties every list.
    void Clear();

    // Simple shapes for scenes and tests, centred on the origin.
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);  // facing -z
    static std::shared_ptr<Mesh> CreateCube(float size = 1.0f);
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);

private:
    // Every channel setter: the new values replace the old, and the GPU copy is refreshed.
    template <class T>
    void Replace(std::vector<T>& channel, std::vector<T> values) {
        channel = std::move(values);
        Touch();
    }

    std::string _name;
    std::vector<Vector3> _vertices, _normals;
    std::vector<Vector2> _uv, _uv2;
    std::vector<Color32> _colors;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4x4> _bindposes;
    std::vector<std::vector<uint32_t>> _submeshes;
    Bounds _bounds;
    bool _dynamic = false;
};

}  // namespace Engine
