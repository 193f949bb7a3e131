/*
 * Registers VideoPlayer as a component through an ordinary call made at start-up.
 */
#include "engine/video/VideoRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

void VideoRegistration::RegisterAll() {
    RegisterComponent<VideoPlayer>();
}

}  // namespace Engine
