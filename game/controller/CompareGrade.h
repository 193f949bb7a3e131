/*
 * Compares two cats by _grade alone, lower value first; equal grades give 0.
 */
#pragma once

#include "game/controller/ICatComparer.h"

namespace Pawmark::Utils {

// Orders by grade.
class CompareGrade : public ICatComparer {
public:
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._grade, y._grade);
    }
};

}  // namespace Pawmark::Utils
