/*
 * Registers the drop surface component, whose behaviour comes from UIDragDropSurface.
 */
#include "game/interface/tab/MainTabDragDropSurface.h"

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MainTabDragDropSurface)
