#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by serial, like CompareAcquire; no list selects it.
class CompareAll : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._serial, y._serial);
    }
};

}  // namespace Pawmark::Utils
