#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipSet.h"
#include "engine/model/ModelMeshPart.h"
#include "engine/model/ModelNode.h"
#include "engine/model/ModelSkin.h"

namespace Engine {

class GameObject;
class Material;
class Texture2D;

// An imported model, shared by all its instances: the node tree, meshes with their materials,
// skins, textures and animation clips. Instantiate builds objects from it: a root object named after
// the model holding an AnimationLibrary with the clips (when it has any), the nodes below it (a bone is an
// object found by name), MeshFilter + MeshRenderer on rigid mesh nodes and SkinnedMeshRenderer (bones in
// bindpose order, rootBone) on skinned ones. Meshes and materials are shared between instances.
class ModelAsset {
public:
    const std::string& name() const { return _name; }
    const std::vector<ModelNode>& nodes() const { return _nodes; }
    // Nodes directly under the model's root object.
    const std::vector<int>& roots() const { return _roots; }
    const std::vector<ModelMeshPart>& meshParts() const { return _meshParts; }
    const std::vector<ModelSkin>& skins() const { return _skins; }
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    const std::vector<std::shared_ptr<Texture2D>>& textures() const { return _textures; }
    const std::shared_ptr<AnimationClipSet>& clips() const { return _clips; }

    // The object path of a node below the model's root ("Armature/Hips"), as clips name it.
    std::string NodePath(int node) const;

    // A new instance under `parent` (null: a root of the active scene). Its components wake once
    // the whole tree is built.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    friend class GltfModelReader;  // GltfImporter.cpp fills it

    std::string _name;
    std::vector<ModelNode> _nodes;
    std::vector<int> _roots;
    std::vector<ModelMeshPart> _meshParts;
    std::vector<ModelSkin> _skins;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<std::shared_ptr<Texture2D>> _textures;
    std::shared_ptr<AnimationClipSet> _clips = std::make_shared<AnimationClipSet>();
};

}  // namespace Engine
