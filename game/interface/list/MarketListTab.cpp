/*
 * Runs the sort box, order toggle and search of a market screen. The callbacks change the sort,
 * direction or filter and then call UpdateList, which rebuilds all serials through Offers, Matches
 * and the sorter and hands them to the delegate. Subclasses supply the offers and the market kind;
 * Awake passes that kind on, so it has to run before the delegate is asked for a cat.
 */
#include "game/interface/list/MarketListTab.h"

#include "engine/core/GameObject.h"
#include "game/controller/CatListSorter.h"
#include "game/interface/list/CatSortLabel.h"
#include "game/interface/list/UIDropDownGroup.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

namespace Pawmark::Interface {

void MarketListTab::Awake() {
    if (!_listDelegate) _listDelegate = gameObject()->GetComponentInChildren<MarketCatListDelegate>(true);
    // market() and own() are pure virtual here, so this waits for Awake instead of running in a
    // constructor.
    if (MarketCatListDelegate* list = _listDelegate.Get()) list->SetKind(market(), own());
}

// Case-sensitive substring search: "min" finds "yumin" but not "Min".
bool MarketListTab::Matches(const GameData::OwnedCat& cat, const std::string& text) const {
    return cat._ownerUserName.find(text) != std::string::npos;
}

std::vector<int32_t> MarketListTab::Serials() const {
    std::vector<const GameData::OwnedCat*> cats;
    for (const GameData::OwnedCat* cat : Offers()) {
        // Null offers are dropped, and an empty filter keeps all others without asking Matches.
        if (cat && (_filterText.empty() || Matches(*cat, _filterText))) cats.push_back(cat);
    }
    Controller::CatListSorter::Sort(cats, sortList(), _catSort, _catAscending);
    std::vector<int32_t> serials;
    serials.reserve(cats.size());
    for (const GameData::OwnedCat* cat : cats) serials.push_back(cat->_serial);
    return serials;
}

void MarketListTab::UpdateList() {
    if (MarketCatListDelegate* list = _listDelegate.Get()) list->SetList(Serials());
}

std::string MarketListTab::SortLabel(int32_t dropdownIndex) {
    return CatSortLabel::For(dropdownIndex, true);
}

void MarketListTab::ShowDropDown(bool shown) {
    if (UIDropDownGroup* group = _dropdownGroup.Get()) group->SetShown(shown);
    if (Widgets::UISprite* up = _selectBoxUpArrowUS.Get()) up->SetEnabled(shown);
    if (Widgets::UISprite* down = _selectBoxDownArrowUS.Get()) down->SetEnabled(!shown);
}

void MarketListTab::DropDownSelectBoxCallback() {
    UIDropDownGroup* group = _dropdownGroup.Get();
    if (!group) return;
    const bool wasShown = group->shown();
    ShowDropDown(!wasShown);
    // Only opening needs the mark; the current sort value doubles as the item index, so sort 2
    // marks the item whose index is 2.
    if (!wasShown) group->UpdateGroup(static_cast<int32_t>(_catSort));
}

void MarketListTab::DropDownSelectItem(int32_t dropdownIndex) {
    // The sort must be stored before UpdateList, since Serials reads it.
    _catSort = static_cast<Common::CatSort>(dropdownIndex);
    UpdateList();
    ShowDropDown(false);
    if (Widgets::UILabel* label = _selectBoxUL.Get()) label->SetText(SortLabel(dropdownIndex));
}

void MarketListTab::OnToggleValueChanged(bool ascending) {
    _catAscending = ascending;
    UpdateList();
}

void MarketListTab::OnSearchTextSubmit(const std::string& text) {
    // Submitting an empty text brings the full list back.
    _filterText = text;
    UpdateList();
}

void MarketListTab::RegisterMembers(Engine::TypeInfo<MarketListTab>& info) {
    info.Field("_selectBoxUL", &MarketListTab::_selectBoxUL)
        .Field("_selectBoxUpArrowUS", &MarketListTab::_selectBoxUpArrowUS)
        .Field("_selectBoxDownArrowUS", &MarketListTab::_selectBoxDownArrowUS)
        .Field("_dropdownGroup", &MarketListTab::_dropdownGroup)
        .Field("_listDelegate", &MarketListTab::_listDelegate)
        .Method("UpdateList", &MarketListTab::UpdateList)
        .Method("DropDownSelectBoxCallback", &MarketListTab::DropDownSelectBoxCallback)
        .Method("DropDownSelectItem", &MarketListTab::DropDownSelectItem)
        .Method("OnToggleValueChanged", &MarketListTab::OnToggleValueChanged)
        .Method("OnSearchTextSubmit", &MarketListTab::OnSearchTextSubmit);
}

}  // namespace Pawmark::Interface
