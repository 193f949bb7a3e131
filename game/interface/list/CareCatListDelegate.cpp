/*
 * Stores the picked serial before the redraw, so the redrawn cells can read the new selection,
 * then tells the listener if one is set, and last sends the drawer, found by name, its closing
 * message.
 */
#include "game/interface/list/CareCatListDelegate.h"

#include "engine/core/GameObject.h"

namespace Pawmark::Interface {

void CareCatListDelegate::SelectItem(int32_t serial) {
    CatListDelegate::SelectItem(serial);
    RefreshList();
    if (onSelectCat) onSelectCat(serial);
    if (Engine::GameObject* drawer = Engine::GameObject::Find(kDrawerObjectName))
        drawer->SendMessage("ClosePopup");
}

void CareCatListDelegate::RegisterMembers(Engine::TypeInfo<CareCatListDelegate>& info) {
    info.Inherit<CatListDelegate>();
    info.Method("SelectItem", &CareCatListDelegate::SelectItem);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::CareCatListDelegate)
