#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

class ModelAsset;

// Reads glTF 2.0 models (.gltf with embedded or side-by-side buffers and images, and .glb) into a
// ModelAsset, converting glTF's right-handed axes to the engine's left-handed ones by mirroring z
// (positions, normals, node transforms, bind matrices and animation keys; triangle winding reversed).
// A malformed or unreadable model gives null and a log line naming it.
class GltfImporter {
public:
    // The model's root object is called `name` (by default the file name without extension).
    static std::shared_ptr<ModelAsset> ImportFile(const std::string& file, std::string name = {});
    // A model in memory: .glb when it starts with the binary magic, else .gltf JSON. Files it names
    // are read from `baseDir` and never from outside it; with an empty `baseDir` only embedded data
    // is read.
    static std::shared_ptr<ModelAsset> ImportMemory(std::span<const uint8_t> bytes,
                                                    const std::string& baseDir, const std::string& name);

    // The shader imported materials are made of (default "Standard"; "Standard" again when the named
    // one is not registered at import time). A game with its own look sets it once at start-up.
    static const std::string& materialShader();
    static void SetMaterialShader(std::string shaderName);
};

}  // namespace Engine
