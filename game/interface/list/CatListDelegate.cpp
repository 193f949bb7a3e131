/*
 * Turns a list of entries into grid records and redraws them. SetList clears the grid, adds one
 * record per entry and then the subclass's trailing ones, and refreshes last, when the cells can
 * read the new list.
 */
#include "game/interface/list/CatListDelegate.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/interface/list/CatCellRecord.h"
#include "widgets/UIReuseGrid.h"

namespace Pawmark::Interface {

void CatListDelegate::Awake() {
    // A grid that is already set is kept.
    if (!_grid) _grid = gameObject()->GetComponentInChildren<Widgets::UIReuseGrid>(true);
}

void CatListDelegate::SetList(const std::vector<int32_t>& entries) {
    Widgets::UIReuseGrid* grid = _grid.Get();
    if (grid) grid->ClearItem();
    if (!entries.empty()) {
        // Stored before AddTrailingRecords runs, so an override can count the entries.
        _list = entries;
        if (grid) {
            for (int32_t serial : entries) grid->AddItem(std::make_shared<CatCellRecord>(serial));
            AddTrailingRecords();
        }
    }
    RefreshList();
}

void CatListDelegate::RefreshList() {
    if (Widgets::UIReuseGrid* grid = _grid.Get()) grid->UpdateAllCellData();
}

void CatListDelegate::SelectItem(int32_t serial) {
    _selectedSerial = serial;
}

void CatListDelegate::RegisterMembers(Engine::TypeInfo<CatListDelegate>& info) {
    info.Field("_grid", &CatListDelegate::_grid).Method("SelectItem", &CatListDelegate::SelectItem);
}

}  // namespace Pawmark::Interface
