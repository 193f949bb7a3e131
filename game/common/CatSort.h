/*
 * Names the sort orders and lists them for the enum helpers.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Sort orders of cat lists.
enum class CatSort : int32_t {
    // Numbering starts at 1, so a value-initialised CatSort equals no member.
    ALL = 1,
    ACQUIRE = 2,
    GEN = 3,
    GRADE = 4,
    CROSSBREED_SPEED = 5,
    REMAIN_TIME = 6,
};

template <>
struct EnumTraits<CatSort> {
    // A new order needs a row here as well; the compiler does not notice a missing one.
    static constexpr auto entries = std::to_array<EnumEntry<CatSort>>({
        {CatSort::ALL, "ALL", ""},
        {CatSort::ACQUIRE, "ACQUIRE", ""},
        {CatSort::GEN, "GEN", ""},
        {CatSort::GRADE, "GRADE", ""},
        {CatSort::CROSSBREED_SPEED, "CROSSBREED_SPEED", ""},
        {CatSort::REMAIN_TIME, "REMAIN_TIME", ""},
    });
};

}  // namespace Pawmark::Common
