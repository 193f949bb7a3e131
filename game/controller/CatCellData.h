#pragma once

#include <cstdint>

namespace Pawmark::Controller {

// The payload of one row of a cat, mail or box list: the row index (the list screens leave it 0) and
// the number the cell reads its entry back with (a cat's serial, or a mail's or box's index).
class CatCellData {
public:
    CatCellData() = default;
    CatCellData(int32_t index, int32_t serial) : _index(index), _serial(serial) {}

    int32_t Index() const { return _index; }
    void SetIndex(int32_t index) { _index = index; }
    int32_t Serial() const { return _serial; }
    void SetSerial(int32_t serial) { _serial = serial; }

private:
    int32_t _index = 0;
    int32_t _serial = 0;
};

}  // namespace Pawmark::Controller
