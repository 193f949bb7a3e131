/*
 * Reports a tab button's press and switches its look between current and not current. A press only
 * passes the tab's number and page to the listener; the highlight changes when ActiveTab or
 * InactiveTab is called from outside, so whoever handles the press must call both, one on the new
 * tab and one on the old.
 */
#include "game/interface/tab/TabItem.h"

#include "engine/core/math/Color.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {

namespace {
const Engine::Color kLightGrey(220.0f / 255.0f, 220.0f / 255.0f, 220.0f / 255.0f, 1.0f);
const Engine::Color kBrown(81.0f / 255.0f, 52.0f / 255.0f, 44.0f / 255.0f, 1.0f);
}  // namespace

void TabItem::TabSelectCallback() {
    if (onSelectedTab) onSelectedTab(_tabIndex, _targetPage.Get());
}

void TabItem::ActiveTab() {
    _active = true;
    if (Engine::GameObject* cell = _selectedCell.Get()) cell->SetActive(true);
    if (Widgets::UILabel* label = _textUL.Get()) {
        label->SetColor(kLightGrey);
        label->SetEffectColor(kBrown);
    }
}

void TabItem::InactiveTab() {
    _active = false;
    // The cell and the label are each optional; _active changes even when neither is set.
    if (Engine::GameObject* cell = _selectedCell.Get()) cell->SetActive(false);
    if (Widgets::UILabel* label = _textUL.Get()) {
        label->SetColor(kBrown);
        label->SetEffectColor(kLightGrey);
    }
}

void TabItem::RegisterMembers(Engine::TypeInfo<TabItem>& info) {
    info.Field("_targetPage", &TabItem::_targetPage)
        .Field("_selectedCell", &TabItem::_selectedCell)
        .Field("_textUL", &TabItem::_textUL)
        .Field("_tabIndex", &TabItem::_tabIndex)
        .Method("TabSelectCallback", &TabItem::TabSelectCallback);
}

}  // namespace Pawmark::Interface

ENGINE_REGISTER_COMPONENT(Pawmark::Interface::TabItem)
