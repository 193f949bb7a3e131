/*
 * Passes a drop on this object to the virtual OnDropItem first and to the onDrop delegates second,
 * both with the same dropped object.
 */
#include "widgets/UIDragDropSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {

void UIDragDropSurface::RegisterMembers(Engine::TypeInfo<UIDragDropSurface>& t) {
    t.Field("onDrop", &UIDragDropSurface::onDrop);
}

void UIDragDropSurface::OnPointerDrop(Engine::GameObject* dropped) {
    OnDropItem(dropped);
    EventDelegate::Execute(onDrop, Engine::MethodArg(dropped));
}

}  // namespace Widgets

ENGINE_REGISTER_COMPONENT(Widgets::UIDragDropSurface)
