/*
 * Shows the highlight object while the button is held and ends a drag without using the drop
 * target. Press events and the end of a drag both switch the highlight through OnPressItem and
 * OnReleaseItem, which do nothing if no highlight object is set.
 */
#include "game/interface/tab/MainTabDragDropItem.h"

namespace Pawmark::Interface {

void MainTabDragDropItem::OnPressItem() {
    if (Engine::GameObject* cell = _selectedCellObject.Get()) cell->SetActive(true);
}

void MainTabDragDropItem::OnReleaseItem() {
    if (Engine::GameObject* cell = _selectedCellObject.Get()) cell->SetActive(false);
}

void MainTabDragDropItem::OnPointerPress(bool pressed) {
    UIDragDropItem::OnPointerPress(pressed);
    if (pressed)
        OnPressItem();
    else
        OnReleaseItem();
}

void MainTabDragDropItem::OnDragDropStart() {
    _clone = gameObject();
}

// The highlight is cleared here as well, so it does not depend on a separate release event. The
// base class is given a null surface, so it never learns where the item landed.
void MainTabDragDropItem::OnDragDropRelease(Engine::GameObject* /*surface*/) {
    OnReleaseItem();
    // The dragged copy is dropped wherever it lands; the original stays on the page.
    if (isClone())
        Engine::GameObject::Destroy(gameObject());
    else
        UIDragDropItem::OnDragDropRelease(nullptr);
    _clone = nullptr;
}

void MainTabDragDropItem::RegisterMembers(Engine::TypeInfo<MainTabDragDropItem>& info) {
    info.Inherit<Widgets::UIDragDropItem>();
    info.Field("_type", &MainTabDragDropItem::_type)
        .Field("_selectedCellObject", &MainTabDragDropItem::_selectedCellObject)
        .Method("OnPressItem", &MainTabDragDropItem::OnPressItem)
        .Method("OnReleaseItem", &MainTabDragDropItem::OnReleaseItem);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::MainTabDragDropItem)
