#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventHandler.h"

namespace Engine {
template <class T>
class TypeInfo;
}

namespace Widgets {

// A place that drag-and-drop items can be dropped on. It runs onDrop with the dropped object and
// offers OnDropItem for derived surfaces.
class UIDragDropSurface : public Engine::Component, public UIEventHandler {
public:
    static void RegisterMembers(Engine::TypeInfo<UIDragDropSurface>& t);

    std::vector<EventDelegate> onDrop;

    void OnPointerDrop(Engine::GameObject* dropped) override;

protected:
    virtual void OnDropItem(Engine::GameObject* /*dropped*/) {}
};

}  // namespace Widgets
