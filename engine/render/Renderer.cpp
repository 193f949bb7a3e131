/*
 * Manages a renderer's material slots, which may hold shared materials or copies of its own.
 * _ownsMaterial marks the slots that hold an own copy; it may be shorter than _materials, and
 * slots past its end count as shared. Accessors first call TakeTemplateMaterial, so a material set
 * by a template is in its slot before anything reads or replaces it. Once materials() has made
 * copies, the shared getters return those copies too.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace Engine {

void Renderer::RegisterMembers(TypeInfo<Renderer>& t) {
    // "material" has a member of its own, so it wins the first slot over "materials" whichever
    // field is read first.
    t.Field("materials", &Renderer::_materials)
        .Field("material", &Renderer::_templateMaterial)
        .Field("sortingOrder", &Renderer::_sortingOrder);
}

void Renderer::TakeTemplateMaterial() const {
    if (!_templateMaterial) return;
    if (_materials.empty()) _materials.resize(1);
    _materials[0] = std::move(_templateMaterial);
    _templateMaterial = nullptr;
    // The slot now holds a shared material, so the next materials() call must copy it again.
    if (!_ownsMaterial.empty()) _ownsMaterial[0] = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    TakeTemplateMaterial();
    return _materials;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // A pending template material would otherwise overwrite the new first slot at the next access.
    _templateMaterial = nullptr;
    _materials = std::move(materials);
    _ownsMaterial.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    TakeTemplateMaterial();
    return _materials.empty() ? nullptr : _materials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    TakeTemplateMaterial();
    if (_materials.empty()) _materials.resize(1);
    _materials[0] = std::move(material);
    if (!_ownsMaterial.empty()) _ownsMaterial[0] = false;
}

std::shared_ptr<Material> Renderer::material() {
    materials();
    return _materials.empty() ? nullptr : _materials[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    TakeTemplateMaterial();
    _ownsMaterial.resize(_materials.size(), false);
    for (size_t i = 0; i < _materials.size(); ++i) {
        // Null slots stay unmarked, so a material put there later is still copied.
        if (_ownsMaterial[i] || !_materials[i]) continue;
        _materials[i] = std::make_shared<Material>(*_materials[i]);
        _ownsMaterial[i] = true;
    }
    return _materials;
}

void Renderer::OnWillRenderObject(const Camera&) {}

Matrix4x4 Renderer::localToWorldMatrix() const {
    return transform().localToWorldMatrix();
}

void Renderer::CloneFrom(const Component& original) {
    // A copy gets its own copies of the original's own materials, and shares the shared ones.
    const auto& from = static_cast<const Renderer&>(original);
    // The pending material is not cloned itself, so it has to be in the original's first slot
    // before the lists are copied.
    from.TakeTemplateMaterial();
    _materials = from._materials;
    _ownsMaterial = from._ownsMaterial;
    // With flags {true, false} the clone copies slot 0 and shares slot 1; the flags already fit
    // the result.
    for (size_t i = 0; i < _materials.size() && i < _ownsMaterial.size(); ++i)
        if (_ownsMaterial[i] && _materials[i]) _materials[i] = std::make_shared<Material>(*_materials[i]);
    _sortingOrder = from._sortingOrder;
}

}  // namespace Engine
