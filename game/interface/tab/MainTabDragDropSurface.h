#pragma once

#include "engine/core/TypeInfo.h"
#include "widgets/UIDragDropSurface.h"

namespace Pawmark::Interface {

// Marks a place of the tab pages where a dragged care button may be dropped.
class MainTabDragDropSurface : public Widgets::UIDragDropSurface {
public:
    static void RegisterMembers(Engine::TypeInfo<MainTabDragDropSurface>& info) {
        info.Inherit<Widgets::UIDragDropSurface>();
    }
};

}  // namespace Pawmark::Interface
