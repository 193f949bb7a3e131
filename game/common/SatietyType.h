/*
 * Numbers the satiety bands from 0 to 3 and pairs each with its name in a constexpr array, which a
 * new band must join as well.
 */
#pragma once

#include <array>
#include <cstdint>

#include "game/common/EnumEntry.h"

namespace Pawmark::Common {

// Satiety bands of a cat.
enum class SatietyType : int32_t {
    ZERO = 0,
    RED = 1,
    ORANGE = 2,
    GREEN = 3,
};

template <>
struct EnumTraits<SatietyType> {
    static constexpr auto entries = std::to_array<EnumEntry<SatietyType>>({
        {SatietyType::ZERO, "ZERO", ""},
        {SatietyType::RED, "RED", ""},
        {SatietyType::ORANGE, "ORANGE", ""},
        {SatietyType::GREEN, "GREEN", ""},
    });
};

}  // namespace Pawmark::Common
