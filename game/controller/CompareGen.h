/*
 * Compares two cats by _gen alone, lower first; cats of one generation tie.
 */
#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by generation.
class CompareGen : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._gen, y._gen);
    }
};

}  // namespace Pawmark::Utils
