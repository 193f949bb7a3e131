#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/math/Matrix4x4.h"

namespace Engine {

class Camera;
class Material;
class Mesh;

// Base of everything the backend draws in a camera: a mesh, its world matrix and one material per
// submesh (the last material is reused for submeshes beyond the list). Template field "materials"
// (list of material resource paths) or "material" (one path, the first slot).
class Renderer : public Component {
public:
    static void RegisterMembers(TypeInfo<Renderer>& t);

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material (null when none).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The first material as this renderer's own copy, made on first access (changes to it touch no
    // other renderer). Null when there is no material.
    std::shared_ptr<Material> material();
    // Every slot as an own copy.
    const std::vector<std::shared_ptr<Material>>& materials();

    // Tie-breaker inside a render queue: lower first.
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Called by the backend just before it draws this renderer for a camera (camera-facing geometry
    // is built here).
    virtual void OnWillRenderObject(const Camera& camera);
    // The mesh to draw now (null: nothing).
    virtual std::shared_ptr<Mesh> meshToDraw() const { return nullptr; }
    // Object to world; the object's transform by default.
    virtual Matrix4x4 localToWorldMatrix() const;
    // Bone matrices (mesh space at bind time to world, in bindpose order) for skinned drawing; null
    // for a rigid renderer. When given, the backend draws with an identity model matrix.
    virtual const std::vector<Matrix4x4>* bonePalette() const { return nullptr; }

protected:
    void CloneFrom(const Component& original) override;

private:
    // A template's "material" goes into the first slot at the next access.
    void TakeTemplateMaterial() const;

    mutable std::vector<std::shared_ptr<Material>> _materials;
    mutable std::shared_ptr<Material> _templateMaterial;
    mutable std::vector<bool> _ownsMaterial;
    int _sortingOrder = 0;
};

}  // namespace Engine
