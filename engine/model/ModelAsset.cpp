/*
 * Builds live object trees from a loaded model. Instantiation makes two passes: the first walks
 * the node tree and creates one object per node reached, and the second attaches mesh components,
 * turning skin joint indices into the objects just created. The asset itself is only read, so
 * repeated calls give separate trees that share meshes, materials and clips.
 */
#include "engine/model/ModelAsset.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

std::string ModelAsset::NodePath(int node) const {
    std::string path;
    // Walks from the node up to its root, putting each name in front. The step limit ends the walk
    // if parent links form a loop, and an index out of range gives an empty path.
    for (int n = node, steps = 0;
         n >= 0 && static_cast<size_t>(n) < _nodes.size() && steps <= static_cast<int>(_nodes.size());
         n = _nodes[n].parent, ++steps)
        path = path.empty() ? _nodes[n].name : _nodes[n].name + "/" + path;
    return path;
}

GameObject* ModelAsset::Instantiate(GameObject* parent) const {
    GameObject* root = GameObject::Create(_name.empty() ? "Model" : _name, parent);
    // Built switched off, so that every component wakes with the whole tree in place.
    root->SetActive(false);
    // Indexed like _nodes, so joint indices can be looked up directly; a node not reached from
    // _roots stays null.
    std::vector<GameObject*> objects(_nodes.size(), nullptr);
    std::vector<std::pair<int, GameObject*>> stack;
    // Pushed in reverse because the stack pops from the back: roots 0 and 3 are pushed as 3, 0, so
    // 0 and its whole subtree are created first.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.emplace_back(*it, root);
    while (!stack.empty()) {
        auto [index, under] = stack.back();
        stack.pop_back();
        const ModelNode& node = _nodes[index];
        GameObject* object = GameObject::Create(node.name, under);
        object->transform().SetLocalPosition(node.position);
        object->transform().SetLocalRotation(node.rotation);
        object->transform().SetLocalScale(node.scale);
        objects[index] = object;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, object);
    }
    // Needs its own pass, since a skin may name joints created after the mesh node.
    for (size_t i = 0; i < _nodes.size(); ++i) {
        GameObject* object = objects[i];
        int partIndex = _nodes[i].meshPart;
        if (!object || partIndex < 0 || static_cast<size_t>(partIndex) >= _meshParts.size()) continue;
        const ModelMeshPart& part = _meshParts[partIndex];
        if (part.skin >= 0 && static_cast<size_t>(part.skin) < _skins.size()) {
            const ModelSkin& skin = _skins[part.skin];
            auto* renderer = object->AddComponent<SkinnedMeshRenderer>();
            renderer->SetSharedMesh(part.mesh);
            renderer->SetSharedMaterials(part.materials);
            std::vector<Ref<GameObject>> bones;
            // A negative joint still takes a null slot, keeping later bones lined up with their
            // bindposes.
            for (int j : skin.joints) bones.emplace_back(j >= 0 ? objects[j] : nullptr);
            renderer->SetBones(std::move(bones));
            int top = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints.front());
            renderer->SetRootBone(top >= 0 ? objects[top] : nullptr);
        } else {
            object->AddComponent<MeshFilter>()->SetSharedMesh(part.mesh);
            object->AddComponent<MeshRenderer>()->SetSharedMaterials(part.materials);
        }
    }
    if (_clips && !_clips->empty()) root->AddComponent<AnimationLibrary>()->SetClips(_clips);
    root->SetActive(true);
    return root;
}

}  // namespace Engine
