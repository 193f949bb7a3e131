#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by price, as unsigned 64-bit gems.
class ComparePrice : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._price, y._price);
    }
};

}  // namespace Pawmark::Utils
