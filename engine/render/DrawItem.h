#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/Matrix4x4.h"

namespace Engine {

class Material;
class Mesh;
class Renderer;

// One submesh of one renderer with one material, as a camera draws it.
struct DrawItem {
    Renderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    int submesh = 0;
    std::shared_ptr<Material> material;
    Matrix4x4 model;
    // Bone matrices of a skinned renderer (null for a rigid one), held by the renderer.
    const std::vector<Matrix4x4>* bonePalette = nullptr;
    int queue = 2000;
    // Squared distance from the camera to the renderer's centre, for sorting transparent items.
    float distanceSq = 0.0f;
    // Squared distance from the camera to the farthest corner of the renderer's bounds, for sorting
    // opaque items front to back.
    float farDistanceSq = 0.0f;
};

}  // namespace Engine
