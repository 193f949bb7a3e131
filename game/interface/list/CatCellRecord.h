#pragma once

#include <cstdint>

#include "game/controller/CatCellData.h"
#include "widgets/IReuseCellData.h"

namespace Pawmark::Interface {

// A cat list's row as a record of the toolkit's recycling grid: the grid numbers it, the cell reads the
// serial (a cat's serial, a mail's or box's index) back to find its entry.
class CatCellRecord : public Widgets::IReuseCellData {
public:
    explicit CatCellRecord(int32_t serial) : _data(0, serial) {}

    int Index() const override { return _data.Index(); }
    void SetIndex(int index) override { _data.SetIndex(index); }
    int32_t Serial() const { return _data.Serial(); }
    const Controller::CatCellData& data() const { return _data; }

private:
    Controller::CatCellData _data;
};

}  // namespace Pawmark::Interface
