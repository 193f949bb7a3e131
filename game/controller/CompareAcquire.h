#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by serial: the order in which cats came into being.
class CompareAcquire : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._serial, y._serial);
    }
};

}  // namespace Pawmark::Utils
