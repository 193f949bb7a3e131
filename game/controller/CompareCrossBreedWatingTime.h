#pragma once

#include "game/controller/ICatComparer.h"
#include "game/helper/DateTime.h"

namespace Pawmark::Utils {

// Orders by the seconds left of the cat's wait after a breeding.
// Whether the countdown is active is not looked at, so a cat whose countdown was never set counts as
// 0. The moment is fixed when the comparer is made, so one sort sees one consistent ordering even when
// it runs across a second's edge.
class CompareCrossBreedWatingTime : public ICatComparer {
public:
    explicit CompareCrossBreedWatingTime(Helper::DateTime now = Helper::DateTime::Now()) : _now(now) {}
    int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const override {
        return Order(x._crossBreedWatingScheule.GetRemainTime(_now), y._crossBreedWatingScheule.GetRemainTime(_now));
    }

private:
    Helper::DateTime _now;
};

}  // namespace Pawmark::Utils
