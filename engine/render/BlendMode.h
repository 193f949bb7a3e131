#pragma once

namespace Engine {

// How a draw combines with what is already there. Premultiplied expects colours already multiplied
// by their alpha (video frames, some interface art).
enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };

}  // namespace Engine
