#pragma once

#include "engine/core/TypeInfo.h"
#include "game/camera/GameCamera.h"

namespace Pawmark {

// The background camera: follows the main tab strip exactly as the 3D scene camera does, so the
// backdrop pans with the room.
class BGCamera : public GameCamera {
public:
    static void RegisterMembers(Engine::TypeInfo<BGCamera>& info) { info.Inherit<GameCamera>(); }
};

}  // namespace Pawmark
