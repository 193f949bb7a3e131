#pragma once

// Engine-internal (the model library's own): reads a parsed tinygltf model into a ModelAsset.

#include <tiny_gltf.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/Matrix4x4.h"

namespace Engine {

class Material;
class Mesh;
class ModelAsset;
class Shader;

// Turns a parsed glTF model into a ModelAsset, logging and leaving out whatever it cannot use.
class GltfModelReader {
public:
    GltfModelReader(const tinygltf::Model& model, std::string where);
    // False when the model cannot be used at all.
    bool Read(std::string name, ModelAsset& asset);
    void Warn(const std::string& what);

private:
    void ReadTextures(ModelAsset& asset);
    void ReadMaterials(ModelAsset& asset);
    // The shader models draw with unless a material names its own: the importer's setting, else
    // "Standard".
    static std::shared_ptr<Shader> MaterialShader();
    // Where the base colour texture and factor go: "_MainTex" and "_Color", or the shader's first
    // texture and colour properties when it names them otherwise.
    static std::string TextureProperty(const Shader& shader);
    static std::string ColorProperty(const Shader& shader);
    bool ReadNodes(ModelAsset& asset);
    static bool IsAncestor(const ModelAsset& asset, int maybeAncestor, int node);
    static int Depth(const ModelAsset& asset, int node, int depth);
    void ReadSkins(ModelAsset& asset);
    // One Mesh per (glTF mesh, skin) pair used by some node: bindposes live on the mesh.
    void ReadMeshParts(ModelAsset& asset);
    std::shared_ptr<Mesh> ReadMesh(ModelAsset& asset, int meshIndex, int skin,
                                   std::vector<std::shared_ptr<Material>>& materials);
    std::shared_ptr<Material> DefaultMaterial();
    void ReadAnimations(ModelAsset& asset);

    const tinygltf::Model& m;
    std::string _where;
    std::vector<std::vector<Matrix4x4>> _bindposes;
    std::shared_ptr<Material> _defaultMaterial;
};

}  // namespace Engine
