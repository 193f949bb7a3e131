/*
 * Registers BGCamera, whose camera movement comes entirely from GameCamera.
 */
#include "game/camera/BGCamera.h"

ENGINE_REGISTER_COMPONENT(Pawmark::BGCamera)
