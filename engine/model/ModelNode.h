#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace Engine {

// One node of an imported model: it becomes one object. `parent` and `children` are node indices
// (-1: a root of the model); the transform is local, in the engine's left-handed axes.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int meshPart = -1;  // index into ModelAsset::meshParts(), -1 for none
};

}  // namespace Engine
