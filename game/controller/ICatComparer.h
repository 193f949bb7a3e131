#pragma once

#include <cstdint>

#include "game/gamedata/OwnedCat.h"

namespace Pawmark::Utils {

// An ascending ordering of two cats of a list: -1, 0 or 1.
class ICatComparer {
public:
    virtual ~ICatComparer() = default;
    virtual int32_t Compare(const GameData::OwnedCat& x, const GameData::OwnedCat& y) const = 0;

protected:
    template <typename T>
    static int32_t Order(T x, T y) {
        return x < y ? -1 : (y < x ? 1 : 0);
    }
};

}  // namespace Pawmark::Utils
