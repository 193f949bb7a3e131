/*
 * Switches one drop-down choice between its highlighted and plain look;
 * UIDropDownGroup::UpdateGroup calls it on each item with the result of an index comparison.
 */
#include "game/interface/list/DropDownItem.h"

#include "engine/core/GameObject.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

// Writes both looks each time, so the earlier state does not matter; an unset widget is skipped.
void DropDownItem::SetSelected(bool selected) {
    if (Widgets::UISprite* sprite = _selectUS.Get()) sprite->SetEnabled(selected);
    if (Widgets::UILabel* label = _selectUL.Get()) label->SetEnabled(selected);
    if (Widgets::UILabel* label = _normalUL.Get()) label->SetEnabled(!selected);
}

void DropDownItem::RegisterMembers(Engine::TypeInfo<DropDownItem>& info) {
    info.Field("_dropdownIndex", &DropDownItem::_dropdownIndex)
        .Field("_selectUS", &DropDownItem::_selectUS)
        .Field("_selectUL", &DropDownItem::_selectUL)
        .Field("_normalUL", &DropDownItem::_normalUL);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::DropDownItem)
