#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace Widgets {
class UIReuseGrid;
}

namespace Pawmark::Interface {

// What every cat list's delegate shares: the entries last handed to it (serials, or mail and box
// indexes, in list order), the recycling grid among its children that shows one record per entry, and
// the entry the player picked. The cells read their entry back by row index.
class CatListDelegate : public Engine::Component {
public:
    // Rebuilds the grid from the entries; an empty list empties the grid but keeps the last entries.
    virtual void SetList(const std::vector<int32_t>& entries);
    // Redraws every visible cell.
    void RefreshList();
    // The tapped entry: recorded; the lists add what a tap opens.
    virtual void SelectItem(int32_t serial);

    // The entry at a row, or nothing when there is no such row.
    bool HasEntry(int index) const { return index >= 0 && static_cast<size_t>(index) < _list.size(); }
    int32_t EntryAt(int index) const { return HasEntry(index) ? _list[static_cast<size_t>(index)] : 0; }
    const std::vector<int32_t>& list() const { return _list; }
    int32_t selectedSerial() const { return _selectedSerial; }
    void SetSelectedSerial(int32_t serial) { _selectedSerial = serial; }
    Widgets::UIReuseGrid* grid() const { return _grid.Get(); }

    static void RegisterMembers(Engine::TypeInfo<CatListDelegate>& info);

protected:
    void Awake() override;
    // Records added after the entries (the partner list fills its last row).
    virtual void AddTrailingRecords() {}

    Engine::Ref<Widgets::UIReuseGrid> _grid;
    std::vector<int32_t> _list;
    int32_t _selectedSerial = -1;
};

}  // namespace Pawmark::Interface
