/*
 * Registers the camera components and ScreenFit through explicit calls; a further component needs
 * its own line in RegisterAll to be covered by it.
 */
#include "game/camera/CameraRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/camera/BGCamera.h"
#include "game/camera/GameCamera.h"
#include "game/camera/InterfaceCamera.h"
#include "game/utils/ScreenFit.h"

namespace Pawmark {

void CameraRegistration::RegisterAll() {
    Engine::RegisterComponent<InterfaceCamera>();
    Engine::RegisterComponent<GameCamera>();
    Engine::RegisterComponent<BGCamera>();
    Engine::RegisterComponent<Utils::ScreenFit>();
}

}  // namespace Pawmark
