#pragma once

#include <string>

#include "engine/animation/RotationCurve.h"
#include "engine/animation/VectorCurve.h"

namespace Engine {

// The curves of one animated object: its local position, rotation and scale (each may be empty).
// `path` names the object relative to the animated root ("Armature/Hips/Spine"; "" is the root).
struct BoneCurves {
    std::string path;
    VectorCurve position;
    RotationCurve rotation;
    VectorCurve scale;
};

}  // namespace Engine
