#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/common/CatSort.h"
#include "game/controller/CatSortList.h"
#include "game/interface/list/MarketCatListDelegate.h"

namespace Widgets {
class UILabel;
class UISprite;
}  // namespace Widgets

namespace Pawmark::GameData {
class OwnedCat;
}

namespace Pawmark::Interface {

class UIDropDownGroup;

// A market list screen: its sort box, order toggle and search field over the list of offers. It
// builds the entries from the player state (searched by name, sorted, reversed when descending) and
// hands them to its delegate. Each market list says which offers it shows and how a name matches.
class MarketListTab : public Engine::Component {
public:
    // Rebuilds the list from the player state.
    void UpdateList();
    // The serials in the order shown.
    std::vector<int32_t> Serials() const;

    void DropDownSelectBoxCallback();
    void DropDownSelectItem(int32_t dropdownIndex);
    void OnToggleValueChanged(bool ascending);
    void OnSearchTextSubmit(const std::string& text);

    // The sort box's text of a drop-down index on the market screens.
    static std::string SortLabel(int32_t dropdownIndex);

    Common::CatSort catSort() const { return _catSort; }
    bool catAscending() const { return _catAscending; }
    const std::string& filterText() const { return _filterText; }

    static void RegisterMembers(Engine::TypeInfo<MarketListTab>& info);

protected:
    void Awake() override;

    virtual MarketCatListDelegate::Market market() const = 0;
    virtual bool own() const = 0;
    virtual Controller::CatSortList sortList() const = 0;
    // The offers of this list.
    virtual std::vector<const GameData::OwnedCat*> Offers() const = 0;
    // Whether an offer stays in the list for a non-empty search text.
    virtual bool Matches(const GameData::OwnedCat& cat, const std::string& text) const;

    std::string _filterText;
    bool _catAscending = true;
    Common::CatSort _catSort = Common::CatSort::ALL;

private:
    void ShowDropDown(bool shown);

    Engine::Ref<Widgets::UILabel> _selectBoxUL;
    Engine::Ref<Widgets::UISprite> _selectBoxUpArrowUS;
    Engine::Ref<Widgets::UISprite> _selectBoxDownArrowUS;
    Engine::Ref<UIDropDownGroup> _dropdownGroup;
    Engine::Ref<MarketCatListDelegate> _listDelegate;
};

}  // namespace Pawmark::Interface
