/*
 * Compares two cats by their stored _crossBreedSpeed alone, smaller value first; equal values give
 * 0.
 */
#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by breeding-cooldown step.
class CompareCrossBreedSpeed : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._crossBreedSpeed, y._crossBreedSpeed);
    }
};

}  // namespace Pawmark::Utils
