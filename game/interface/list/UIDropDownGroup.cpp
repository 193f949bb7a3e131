/*
 * Opens, closes and marks a drop-down list; whether it is open is kept solely in the game object's
 * active flag.
 */
#include "game/interface/list/UIDropDownGroup.h"

#include "engine/core/GameObject.h"
#include "game/interface/list/DropDownItem.h"

namespace Pawmark::Interface {

// One pass marks the matching item and clears the others; an index that no item has leaves none
// marked.
void UIDropDownGroup::UpdateGroup(int32_t selectedIndex) {
    for (DropDownItem* item : gameObject()->GetComponentsInChildren<DropDownItem>(true))
        item->SetSelected(item->dropdownIndex() == selectedIndex);
}

bool UIDropDownGroup::shown() const {
    return gameObject()->activeSelf();
}

void UIDropDownGroup::SetShown(bool shown) {
    gameObject()->SetActive(shown);
}

void UIDropDownGroup::RegisterMembers(Engine::TypeInfo<UIDropDownGroup>& info) {
    info.Method("UpdateGroup", &UIDropDownGroup::UpdateGroup);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::UIDropDownGroup)
