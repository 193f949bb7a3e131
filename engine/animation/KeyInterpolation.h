#pragma once

namespace Engine {

// How a curve goes from one key to the next: hold the key (Step), a straight line (Linear; for
// rotations the shortest normalised lerp) or a spherical interpolation (Slerp, rotations only).
enum class KeyInterpolation { Step, Linear, Slerp };

}  // namespace Engine
